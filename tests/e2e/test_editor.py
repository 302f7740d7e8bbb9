"""Editor mode as a person uses it: the blinking bar, typing, Alt with a code on the
numeric keypad, the rectangle fill, and Esc back to the growing pattern."""
import unittest

from program_run import WindowTestCase, wait_until
from screen_states import cells_now, still_cells, still_cells_showing, wait_for_blinking

CURSOR_START = (30, 40)
ALT_CODE = 200
ALT_CODE_KEYS = ["KP_2", "KP_0", "KP_0"]
# Growth after Esc changes this many cells within moments; far more than any stray key.
CELLS_GROWN = 100


def changes(before, after):
    return {cell: after[cell] for cell in after if after[cell] != before[cell]}


class EditorTest(WindowTestCase):
    def test_typing_alt_code_fill_and_back_to_growth(self):
        run = self.start()
        run.wait_for_window()
        run.key("Num_Lock")  # once: the keypad's keys then give digits
        run.key("Return")
        wait_for_blinking(run, CURSOR_START)
        entered, _ = still_cells(run, CURSOR_START)

        letters = {(30, 40): ord("a"), (30, 41): ord("b"), (30, 42): ord("c")}
        run.key("a", "b", "c")
        typed = still_cells_showing(run, (30, 43), letters)
        self.assertEqual(changes(entered, typed), letters)
        wait_for_blinking(run, (30, 43))

        run.server.xdotool("keydown", "Alt_L", "key", *ALT_CODE_KEYS, "keyup", "Alt_L")
        with_code = still_cells_showing(run, (30, 44), {(30, 43): ALT_CODE})
        self.assertEqual(changes(typed, with_code), {(30, 43): ALT_CODE})
        wait_for_blinking(run, (30, 44))

        # Insert marks row 30 column 44; Delete at row 32 column 46 fills the 3 x 3 cells
        # between with the last character written.
        rectangle = {(row, column): ALT_CODE for row in range(30, 33) for column in range(44, 47)}
        run.key("Insert", "Down", "Down", "Right", "Right", "Delete")
        filled = still_cells_showing(run, (32, 46), rectangle)
        newly_filled = {cell: code for cell, code in rectangle.items() if with_code[cell] != code}
        self.assertEqual(changes(with_code, filled), newly_filled)
        wait_for_blinking(run, (32, 46))

        run.key("Escape")
        wait_until(lambda: len(changes(filled, cells_now(run, None, exact=False))) > CELLS_GROWN,
                   "growth after Esc", run=run)
        run.key("Escape")
        run.key("x")
        self.assert_ends_with_status(run, 0)


if __name__ == "__main__":
    unittest.main()
