"""Waiting for what the window shows: a still picture in editor mode, the blinking bar."""
import fixture_font
from help_page import HELP_LINES, inked_columns
from picture_view import CELL_PX, HELP_HEIGHT, LIGHT_CYAN, Unreadable, help_rows, read_cells
from program_run import wait_until

BAR_LINES = (6, 7)
GLYPH_CODES = fixture_font.code_by_glyph()
BLANK_HELP_ROWS = 1  # row 25 of the 25-row text grid stays empty
HELP_ROWS_EXPECTED = [(inked_columns(text), {colour}) for colour, text in HELP_LINES]
HELP_ROWS_EXPECTED += [([], set())] * BLANK_HELP_ROWS


def bar_shown(colours, cell):
    """Whether the cursor bar covers the two bottom lines of the cell (row, column); no
    glyph of the fixture font has both of them all in the foreground colour."""
    row, column = cell
    left = (column - 1) * CELL_PX
    return all(colours[(row - 1) * CELL_PX + line][x] == LIGHT_CYAN
               for line in BAR_LINES for x in range(left, left + CELL_PX))


def readable(code):
    return not isinstance(code, Unreadable)


def grown(cells):
    """How many cells show a glyph of the growth; a frame caught half drawn counts none of
    its unreadable cells."""
    return sum(1 for code in cells.values() if code is not None and readable(code))


def changed(cells, before):
    """How many readable cells differ from before: growth goes on changing cells once every
    cell has been written, which a loaded machine may reach before a test looks."""
    return sum(1 for cell, code in cells.items() if code != before[cell] and readable(code))


def unreadable(cells):
    return {cell: code for cell, code in cells.items() if isinstance(code, Unreadable)}


def cells_now(run, bar_cell, exact=True):
    return read_cells(run.view().colours(exact), GLYPH_CODES, bar_cell)


def still_cells(run, bar_cell, exact=True):
    """Waits until two screenshots in a row show the same readable cells, as they do while
    editor mode waits for a key (the growth changes cells thousands of times a second);
    returns (cells, colours of the last screenshot)."""
    previous = [None]

    def same_twice():
        colours = run.view().colours(exact)
        cells = read_cells(colours, GLYPH_CODES, bar_cell)
        settled = not unreadable(cells) and cells == previous[0]
        previous[0] = cells
        return (cells, colours) if settled else None

    return wait_until(same_twice, "a still picture", run=run)


def wait_for_blinking(run, cell, exact=True):
    """Waits until the bar has been seen both shown and hidden at the cell."""
    seen = set()

    def both_seen():
        seen.add(bar_shown(run.view().colours(exact), cell))
        return seen == {True, False}

    wait_until(both_seen, f"the bar blinking at row {cell[0]} column {cell[1]}", run=run)


def still_cells_showing(run, bar_cell, expected):
    """Waits for a still picture in which the cells of `expected` show those codes."""

    def showing():
        cells, _ = still_cells(run, bar_cell)
        return cells if all(cells[cell] == code for cell, code in expected.items()) else None

    return wait_until(showing, f"cells showing {expected}", run=run)


def help_shown(run, exact=True):
    """(view, colours) when the window shows every help line where it belongs, each in its
    colour and with a pixel in every column but the spaces; None otherwise."""
    view = run.view(HELP_HEIGHT)
    colours = view.colours(exact)
    seen = [(inked, foreground) for inked, foreground, _ in help_rows(colours)]
    return (view, colours) if seen == HELP_ROWS_EXPECTED else None
