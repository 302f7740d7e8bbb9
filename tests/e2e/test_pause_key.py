"""Pause holds the program as the PC's keyboard BIOS did, until the next key, which the
program never sees."""
import time
import unittest

from program_run import WindowTestCase, wait_until
from screen_states import cells_now, changed, grown, still_cells

CURSOR_START = (30, 40)
MORE_CELLS = 200
# At full speed the pattern grows about 2500 steps a second; the picture has to stay the
# same this long, over many screenshots, to count as held rather than as a moment in which
# a loaded machine gave the program no time.
HELD_S = 1.5
PAUSED_TITLE = "TRELUNAX - PAUSED"


def title(run):
    return run.server.xdotool("getwindowname", run.window).strip()


def still_for(run, span_s, what):
    """The cells once every screenshot for span_s has shown the same readable cells."""
    since = [None, None]  # cells, when first seen

    def same_for_the_span():
        cells, _ = still_cells(run, bar_cell=CURSOR_START, exact=False)
        if cells != since[0]:
            since[:] = cells, time.monotonic()
        return cells if time.monotonic() - since[1] >= span_s else None

    return wait_until(same_for_the_span, what, run=run)


class PauseKeyTest(WindowTestCase):
    def test_pause_holds_the_growth_until_a_key_the_program_never_sees(self):
        run = self.start()
        run.wait_for_window()
        wait_until(lambda: grown(cells_now(run, CURSOR_START, exact=False)) > MORE_CELLS,
                   "the pattern growing", run=run)
        # Shift does not end the hold.
        run.key("Pause", "shift")
        held = still_for(run, HELD_S, "the growth held still")
        self.assertEqual(title(run), PAUSED_TITLE)
        # The window's own keys work during the hold and do not end it: PrintScreen saves,
        # its note leaves the title again, and the picture stays as it was held.
        run.key("Print")
        wait_until(lambda: "trelunax: saved " in run.messages(), "the screenshot saved", run=run)
        wait_until(lambda: title(run) == PAUSED_TITLE, "the paused title again during the hold",
                   run=run)
        self.assertEqual(cells_now(run, CURSOR_START, exact=False), held,
                         "PrintScreen did not end the hold")

        # Enter ends the hold unseen: the pattern grows on rather than stopping for editor
        # mode.
        run.key("Return")
        wait_until(lambda: changed(cells_now(run, CURSOR_START, exact=False), held) > MORE_CELLS,
                   "growth after the hold", run=run)
        self.assertEqual(title(run), "TRELUNAX - Enter to write, Esc for help")
        # Closing the window ends the program even while it is held.
        run.key("Pause")
        still_cells(run, bar_cell=CURSOR_START, exact=False)
        run.close_window()
        self.assert_ends_with_status(run, 0)


if __name__ == "__main__":
    unittest.main()
