"""Whether a scaled picture is sharp: every screen pixel that lies wholly inside one source
pixel has exactly that pixel's colour, and one that straddles a seam lies between the
colours of the source pixels it covers."""
from picture_view import PALETTE, SOURCE_WIDTH


def _spans(target_size, source_size):
    """For each target pixel, the first and last source pixel it overlaps."""
    spans = []
    for t in range(target_size):
        first = t * source_size // target_size
        last = ((t + 1) * source_size - 1) // target_size
        spans.append((first, last))
    return spans


def sharpness_faults(image, box, source_colours, skip_source_rect=None, limit=20):
    """Up to `limit` screen pixels of the box that break the rule above. skip_source_rect
    (x0, y0, x1, y1), in source pixels with x1, y1 excluded, is left unchecked."""
    box_x, box_y, box_width, box_height = box
    source_height = len(source_colours)
    columns = _spans(box_width, SOURCE_WIDTH)
    rows = _spans(box_height, source_height)
    faults = []
    for ty, (sy0, sy1) in enumerate(rows):
        line = image.row(box_y + ty, box_x, box_x + box_width)
        for tx, (sx0, sx1) in enumerate(columns):
            if skip_source_rect and _overlaps(skip_source_rect, sx0, sx1, sy0, sy1):
                continue
            rgb = line[tx * 3 : tx * 3 + 3]
            if sx0 == sx1 and sy0 == sy1:
                good = rgb == PALETTE[source_colours[sy0][sx0]]
            else:
                covered = [PALETTE[source_colours[y][x]]
                           for y in range(sy0, sy1 + 1) for x in range(sx0, sx1 + 1)]
                good = all(min(c[i] for c in covered) <= rgb[i] <= max(c[i] for c in covered)
                           for i in range(3))
            if not good:
                faults.append((box_x + tx, box_y + ty, rgb.hex()))
                if len(faults) >= limit:
                    return faults
    return faults


def _overlaps(rect, sx0, sx1, sy0, sy1):
    x0, y0, x1, y1 = rect
    return sx0 < x1 and sx1 >= x0 and sy0 < y1 and sy1 >= y0
