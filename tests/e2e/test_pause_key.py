"""Pause holds the program as the PC's keyboard BIOS did, until the next key, which the
program never sees."""
import time
import unittest

from program_run import WindowTestCase, wait_until
from screen_states import cells_now, still_cells

CURSOR_START = (30, 40)
MORE_CELLS = 200
# At full speed the pattern grows about 2500 steps a second.
HELD_S = 1.5


def written(cells):
    return sum(1 for code in cells.values() if code is not None)


class PauseKeyTest(WindowTestCase):
    def test_pause_holds_the_growth_until_a_key_the_program_never_sees(self):
        run = self.start()
        run.wait_for_window()
        wait_until(lambda: written(cells_now(run, CURSOR_START, exact=False)) > MORE_CELLS,
                   "the pattern growing", run=run)
        run.key("Pause")
        held, _ = still_cells(run, bar_cell=CURSOR_START, exact=False)
        # Shift does not end the hold.
        run.key("shift")
        time.sleep(HELD_S)
        self.assertEqual(cells_now(run, CURSOR_START, exact=False), held,
                         "nothing grows while the program is held")

        # Enter ends the hold unseen: the pattern grows on rather than stopping for editor
        # mode.
        run.key("Return")
        wait_until(lambda: written(cells_now(run, CURSOR_START, exact=False))
                   > written(held) + MORE_CELLS, "growth after the hold", run=run)
        # Closing the window ends the program even while it is held.
        run.key("Pause")
        still_cells(run, bar_cell=CURSOR_START, exact=False)
        run.close_window()
        self.assert_ends_with_status(run, 0)


if __name__ == "__main__":
    unittest.main()
