"""The pattern growing over the opening picture, in the order of the fixed random
sequence, in light cyan on blue, and closing the window while it grows."""
import unittest

from growth_model import GrowthModel, steps_matching
from picture_view import UNKNOWN, opening_picture_faults
from program_run import WindowTestCase, wait_until
from screen_states import cells_now, changed, still_cells, wait_for_blinking

CURSOR_START = (30, 40)
MAX_STEPS_SEARCHED = 400_000
MORE_CELLS = 200


def growing(run):
    """The cells now; while the pattern grows a screenshot may catch a frame half drawn."""
    return cells_now(run, CURSOR_START, exact=False)


class GrowthTest(WindowTestCase):
    def test_first_steps_over_the_opening_picture_then_growth_resumes(self):
        run = self.start()
        run.wait_for_window()
        # Enter stops the growth right after the first steps, so the picture holds still.
        run.key("Return")
        cells, colours = still_cells(run, bar_cell=CURSOR_START)
        self.assertFalse(any(UNKNOWN in row for row in colours),
                         "every pixel is one of the 16 colours, unblended")

        self.assertEqual(GrowthModel().step(), (43, 43, 33), "the model starts where it should")
        steps = steps_matching(cells, MAX_STEPS_SEARCHED)
        self.assertIsNotNone(steps, "the cells are those of the first growth steps")

        faults, outline_gaps = opening_picture_faults(colours, cells, CURSOR_START)
        self.assertEqual(faults[:10], [], "cells not yet grown show the opening picture")
        self.assertEqual(outline_gaps, [], "the circle's red outline where no cell covers it")
        wait_for_blinking(run, CURSOR_START)

        # Esc goes back to growing; the growth goes on with the same sequence.
        run.key("Escape")
        wait_until(lambda: changed(growing(run), cells) > MORE_CELLS,
                   "growth after Esc", run=run)
        run.key("Return")
        later, _ = still_cells(run, bar_cell=CURSOR_START)
        later_steps = steps_matching(later, MAX_STEPS_SEARCHED)
        self.assertIsNotNone(later_steps, "the cells are those of more growth steps")
        self.assertGreater(later_steps, steps)

        # Closing the window while the pattern grows ends the program normally.
        run.key("Escape")
        wait_until(lambda: growing(run) != later, "growth after Esc", run=run)
        run.close_window()
        self.assert_ends_with_status(run, 0)


if __name__ == "__main__":
    unittest.main()
