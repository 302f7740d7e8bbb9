"""Esc while the pattern grows: the help screen, its 640 x 350 picture stretched over the
same 4:3 picture, every line in its colour; any key then closes the window, status 0."""
import unittest

from picture_view import BLUE, PALETTE, UNKNOWN, help_rows
from program_run import WindowTestCase, wait_until
from screen_states import help_shown


class HelpScreenTest(WindowTestCase):
    def test_help_lines_in_their_colours_then_any_key_ends(self):
        run = self.start()
        run.wait_for_window()
        run.key("Escape")
        view, colours = wait_until(lambda: help_shown(run), "the help screen", run=run)
        self.assertFalse(any(UNKNOWN in row for row in colours), "only palette colours")
        self.assertTrue(all(background == {BLUE} for _, _, background in help_rows(colours)))
        # The 350 lines fill the whole 4:3 picture, top to bottom and side to side.
        box_x, box_y, box_width, box_height = view.box
        for y in (box_y, box_y + box_height - 1):
            self.assertEqual(view.image.row(y, box_x, box_x + box_width),
                             PALETTE[BLUE] * box_width, f"screen line {y}")

        run.key("q")
        self.assert_ends_with_status(run, 0)


if __name__ == "__main__":
    unittest.main()
