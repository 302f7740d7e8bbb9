"""What a person sees in the window: the 640-pixel-wide picture letterboxed at 4:3 and
scaled, read back pixel by pixel as colour numbers, cells as character codes."""
import math

SOURCE_WIDTH = 640
GROWTH_HEIGHT = 480
HELP_HEIGHT = 350
ASPECT_WIDTH = 4
ASPECT_HEIGHT = 3
CELL_PX = 8
HELP_CELL_HEIGHT_PX = 14
CELL_ROWS = 60
CELL_COLUMNS = 80
HELP_TEXT_ROWS = 25

BLACK = bytes((0, 0, 0))
BLUE = 1
RED = 4
LIGHT_GREY = 7
LIGHT_CYAN = 11
LIGHT_RED = 12
YELLOW = 14
UNKNOWN = 255

# The 16 colours of the adapter's default palette as the screen shows them.
PALETTE = [bytes.fromhex(h) for h in (
    "000000", "0000AA", "00AA00", "00AAAA", "AA0000", "AA00AA", "AA5500", "AAAAAA",
    "555555", "5555FF", "55FF55", "55FFFF", "FF5555", "FF55FF", "FFFF55", "FFFFFF")]
COLOUR_OF_RGB = {rgb: number for number, rgb in enumerate(PALETTE)}

# The opening picture: a red circle of radius 160 around the centre, filled yellow, on blue.
CIRCLE_CENTRE = (320, 240)
CIRCLE_RADIUS_PX = 160
RING_TOLERANCE_PX = 1.5
# With the circle this near a cell's middle, its outline is at least 4 - 2 - 1.5 pixels inside
# the cell's edges.
OUTLINE_NEAR_MIDDLE_PX = 2


def letterbox(width, height):
    """(x, y, width, height) of the largest centred 4:3 rectangle in a window."""
    box_width = width
    box_height = width * ASPECT_HEIGHT // ASPECT_WIDTH
    if box_height > height:
        box_height = height
        box_width = height * ASPECT_WIDTH // ASPECT_HEIGHT
    return (width - box_width) // 2, (height - box_height) // 2, box_width, box_height


def nearest_colour(rgb):
    return min(range(len(PALETTE)),
               key=lambda n: sum((a - b) ** 2 for a, b in zip(PALETTE[n], rgb)))


class PictureView:
    """The picture inside a window on a screenshot; source pixel (x, y) is read at the
    screen pixel under its centre."""

    def __init__(self, image, geometry, source_height):
        self.image = image
        self.geometry = geometry
        self.source_height = source_height
        window_x, window_y, width, height = geometry
        box_x, box_y, box_width, box_height = letterbox(width, height)
        self.box = (window_x + box_x, window_y + box_y, box_width, box_height)
        self.screen_xs = [self.box[0] + int((x + 0.5) * box_width / SOURCE_WIDTH)
                          for x in range(SOURCE_WIDTH)]
        self.screen_ys = [self.box[1] + int((y + 0.5) * box_height / source_height)
                          for y in range(source_height)]
        if (self.box[0] < 0 or self.box[1] < 0 or self.box[0] + box_width > image.width
                or self.box[1] + box_height > image.height):
            raise AssertionError(f"the picture {self.box} is not all on the screen")

    def colours(self, exact):
        """The picture as rows of colour numbers. exact: UNKNOWN for anything not a palette
        colour; otherwise the nearest one, for windows whose scale blends seams."""
        known = dict(COLOUR_OF_RGB)
        rows = []
        for screen_y in self.screen_ys:
            line = self.image.row(screen_y, 0, self.image.width)
            row = bytearray(SOURCE_WIDTH)
            for x, screen_x in enumerate(self.screen_xs):
                rgb = line[screen_x * 3 : screen_x * 3 + 3]
                number = known.get(rgb)
                if number is None:
                    number = UNKNOWN if exact else nearest_colour(rgb)
                    known[rgb] = number
                row[x] = number
            rows.append(row)
        return rows

    def bars_are_black(self):
        """Whether the window outside the 4:3 picture is black, and the picture's own
        outermost rows and columns are not."""
        window_x, window_y, width, height = self.geometry
        box_x, box_y, box_width, box_height = self.box
        image = self.image
        middle_y = box_y + box_height // 2
        middle_x = box_x + box_width // 2
        outside = [(x, middle_y) for x in range(window_x, box_x)]
        outside += [(x, middle_y) for x in range(box_x + box_width, window_x + width)]
        outside += [(middle_x, y) for y in range(window_y, box_y)]
        outside += [(middle_x, y) for y in range(box_y + box_height, window_y + height)]
        edges = [(box_x, middle_y), (box_x + box_width - 1, middle_y),
                 (middle_x, box_y), (middle_x, box_y + box_height - 1)]
        return (all(image.pixel(x, y) == BLACK for x, y in outside)
                and all(image.pixel(x, y) != BLACK for x, y in edges))


class Unreadable:
    """A cell that is neither the opening picture nor a glyph of the fixture font."""

    def __init__(self, colours):
        self.colours = colours

    def __repr__(self):
        return f"Unreadable({sorted(self.colours)})"


def read_cells(colours, glyph_codes, bar_cell=None):
    """Each cell of the 640 x 480 picture as (row, column) -> the code of its glyph, None
    while it shows the opening picture, or Unreadable. glyph_codes maps the tuple of a
    glyph's row bytes to its code. At bar_cell, where the cursor may cover the two bottom
    lines, only the first six lines are read."""
    prefix_codes = {rows[:6]: code for rows, code in glyph_codes.items()}
    cells = {}
    for row in range(1, CELL_ROWS + 1):
        for column in range(1, CELL_COLUMNS + 1):
            lines = 6 if (row, column) == bar_cell else CELL_PX
            cells[(row, column)] = read_cell(colours, row, column, lines,
                                             glyph_codes if lines == CELL_PX else prefix_codes)
    return cells


def read_cell(colours, row, column, lines, codes):
    top = (row - 1) * CELL_PX
    left = (column - 1) * CELL_PX
    seen = set()
    glyph = []
    for y in range(top, top + lines):
        pixels = colours[y][left : left + CELL_PX]
        seen.update(pixels)
        byte = 0
        for number in pixels:
            byte = byte << 1 | (number == LIGHT_CYAN)
        glyph.append(byte)
    if LIGHT_CYAN not in seen and seen <= {BLUE, RED, YELLOW}:
        return None
    if seen <= {BLUE, LIGHT_CYAN} and tuple(glyph) in codes:
        return codes[tuple(glyph)]
    return Unreadable(seen)


def opening_picture_colours(x, y):
    """The colours pixel (x, y) of the opening picture may have; the circle's outline is
    allowed to lie a pixel or so either side of the true circle."""
    distance = math.dist((x + 0.5, y + 0.5), CIRCLE_CENTRE)
    if distance < CIRCLE_RADIUS_PX - RING_TOLERANCE_PX:
        return {YELLOW}
    if distance > CIRCLE_RADIUS_PX + RING_TOLERANCE_PX:
        return {BLUE}
    return {BLUE, RED, YELLOW}


def opening_picture_faults(colours, cells, bar_cell=None):
    """Pixels of the cells still showing the opening picture that differ from it, and those
    cells the circle runs through that show no red outline pixel (growth may have covered any
    number of cells); at bar_cell the cursor's two lines are left out."""
    faults = []
    outline_gaps = []
    for (row, column), code in cells.items():
        if code is not None:
            continue
        lines = 6 if (row, column) == bar_cell else CELL_PX
        red_pixels = 0
        for y in range((row - 1) * CELL_PX, (row - 1) * CELL_PX + lines):
            for x in range((column - 1) * CELL_PX, column * CELL_PX):
                number = colours[y][x]
                red_pixels += number == RED
                if number not in opening_picture_colours(x, y):
                    faults.append((x, y, number))
        if red_pixels == 0 and circle_crosses_cell(row, column):
            outline_gaps.append((row, column))
    return faults, outline_gaps


def circle_crosses_cell(row, column):
    """Whether the circle passes so near the cell's middle that its outline, drawn within
    RING_TOLERANCE_PX of it, must have pixels in the cell."""
    middle = ((column - 0.5) * CELL_PX, (row - 0.5) * CELL_PX)
    return abs(math.dist(middle, CIRCLE_CENTRE) - CIRCLE_RADIUS_PX) <= OUTLINE_NEAR_MIDDLE_PX


def help_rows(colours):
    """Each text row of the 640 x 350 picture as (columns with any foreground pixel, the
    foreground colours, the background colours); the background is blue."""
    rows = []
    for text_row in range(HELP_TEXT_ROWS):
        inked = []
        foreground = set()
        background = set()
        for column in range(CELL_COLUMNS):
            cell = set()
            for y in range(text_row * HELP_CELL_HEIGHT_PX, (text_row + 1) * HELP_CELL_HEIGHT_PX):
                cell.update(colours[y][column * CELL_PX : (column + 1) * CELL_PX])
            background |= cell & {BLUE}
            if cell - {BLUE}:
                inked.append(column)
                foreground |= cell - {BLUE}
        rows.append((inked, foreground, background))
    return rows
