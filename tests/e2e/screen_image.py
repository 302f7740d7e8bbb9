"""Screenshots and saved pictures as plain RGB bytes."""
import struct

from watched_process import run_tool

DECODE_LIMIT_S = 60
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
PNG_COLOUR_TYPE_RGB = 2
PNG_END_CHUNK = b"\0\0\0\0IEND\xaeB`\x82"
RGB_BYTES = 3


class ScreenImage:
    def __init__(self, width, height, rgb):
        assert len(rgb) == width * height * RGB_BYTES, "picture data of the wrong size"
        self.width = width
        self.height = height
        self.rgb = rgb

    @classmethod
    def from_ppm(cls, data):
        # P6 <width> <height> <maxval> then one byte of whitespace and the pixels.
        fields = data.split(maxsplit=4)
        if fields[0] != b"P6" or int(fields[3]) != 255:
            raise ValueError("not an 8-bit binary PPM")
        width, height = int(fields[1]), int(fields[2])
        return cls(width, height, fields[4][: width * height * RGB_BYTES])

    def pixel(self, x, y):
        at = (y * self.width + x) * RGB_BYTES
        return self.rgb[at : at + RGB_BYTES]

    def row(self, y, x_begin, x_end):
        at = y * self.width * RGB_BYTES
        return self.rgb[at + x_begin * RGB_BYTES : at + x_end * RGB_BYTES]


def png_complete(path):
    """Whether the file has been written to its end chunk."""
    with open(path, "rb") as file:
        return file.read().endswith(PNG_END_CHUNK)


def png_header(path):
    """(width, height, bit depth, colour type) of a PNG file; ValueError if it is none."""
    with open(path, "rb") as file:
        head = file.read(len(PNG_SIGNATURE) + 8 + 13)
    if not head.startswith(PNG_SIGNATURE) or head[12:16] != b"IHDR":
        raise ValueError(f"{path} is no PNG file")
    width, height, depth, colour_type = struct.unpack(">IIBB", head[16:26])
    return width, height, depth, colour_type


def read_png(path):
    """The pixels of an 8-bit RGB PNG, decoded by ImageMagick's stream."""
    width, height, depth, colour_type = png_header(path)
    if depth != 8 or colour_type != PNG_COLOUR_TYPE_RGB:
        raise ValueError(f"{path}: depth {depth}, colour type {colour_type}, not 8-bit RGB")
    _, rgb = run_tool(["stream", "-map", "rgb", "-storage-type", "char", str(path), "-"],
                      limit_s=DECODE_LIMIT_S)
    return ScreenImage(width, height, rgb)
