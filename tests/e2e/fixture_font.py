"""The font file a run is given: every glyph recognisable by its first row alone."""
from pathlib import Path

FONT_BYTES = 4096
RECORD_BYTES = 16
DRAWN_ROWS = 8
UNDRAWN_FILL = 0xEE
FIRST_DRAWN_CODE = 32
CODE_COUNT = 256


def glyph_row(code, row):
    # 7 is odd, so row 0 differs for every code; rows 0..7 are eight different bytes, so
    # every glyph has pixels of both colours.
    return (code * 7 + row * 13 + 1) & 0xFF


def font_bytes():
    data = bytearray()
    for code in range(CODE_COUNT):
        for row in range(RECORD_BYTES):
            data.append(glyph_row(code, row) if row < DRAWN_ROWS else UNDRAWN_FILL)
    assert len(data) == FONT_BYTES
    return bytes(data)


def write_font(working_folder, data=None):
    folder = Path(working_folder) / "fonty"
    folder.mkdir(parents=True, exist_ok=True)
    (folder / "kamenic8.fon").write_bytes(font_bytes() if data is None else data)


def code_by_glyph():
    """The code drawn for each 8-row glyph, rows as bytes (bit 7 the leftmost pixel)."""
    return {
        tuple(glyph_row(code, row) for row in range(DRAWN_ROWS)): code
        for code in range(FIRST_DRAWN_CODE, CODE_COUNT)
    }
