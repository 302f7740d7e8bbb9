"""PrintScreen saves the picture as the window shows it, 1280 x 960, under a name made of
the local time, never over an existing file, and reaches the program as no key."""
import re
import time
import unittest

from picture_view import CELL_PX
from program_run import WindowTestCase, wait_until
from screen_image import png_complete, png_header, read_png
from screen_states import help_shown, still_cells, wait_for_blinking

SHOT_WIDTH = 1280
SHOT_HEIGHT = 960
CURSOR = (30, 40)
NAME = re.compile(r"^trelunax-(\d{8}-\d{6})(-\d+)?\.png$")
NAME_TIME_FORMAT = "%Y%m%d-%H%M%S"
# Files under every name the next shot could take, whatever second it falls in.
PLACEHOLDER_SPAN_S = 120
PLACEHOLDER_BYTES = b"not to be overwritten"


def shots(folder):
    return {path.name for path in folder.iterdir() if NAME.match(path.name)}


class ScreenshotKeyTest(WindowTestCase):
    def new_shot(self, run, before):
        def written():
            new = shots(run.folder) - before
            self.assertLessEqual(len(new), 1, f"one file for one key: {new}")
            if not new or not png_complete(run.folder / next(iter(new))):
                return None
            name = new.pop()
            return name, png_header(run.folder / name)
        return wait_until(written, "a new screenshot file", run=run)

    def test_printscreen_saves_the_picture_and_gives_no_key(self):
        run = self.start()
        run.wait_for_window()
        run.key("Return")
        wait_for_blinking(run, CURSOR)
        still_cells(run, CURSOR)
        view = run.view()
        self.assertEqual(view.box[2:], (SHOT_WIDTH, SHOT_HEIGHT), "the window's first size")

        before_s = time.time()
        run.key("Print")
        name, header = self.new_shot(run, set())
        after_s = time.time()
        self.assertEqual(header, (SHOT_WIDTH, SHOT_HEIGHT, 8, 2), "8-bit RGB, 1280 x 960")
        stamp, suffix = NAME.match(name).groups()
        self.assertIsNone(suffix, "the first shot takes the plain name")
        self.assertLessEqual(time.strftime(NAME_TIME_FORMAT, time.localtime(before_s - 1)), stamp)
        self.assertLessEqual(stamp, time.strftime(NAME_TIME_FORMAT, time.localtime(after_s + 1)))
        self.assert_same_picture(read_png(run.folder / name), view, skip_cell=CURSOR)

        # On the help screen, where any key would end the program, with every plain name
        # the next shot could take already there.
        run.key("Escape", "Escape")
        view, _ = wait_until(lambda: help_shown(run), "the help screen", run=run)
        now = int(time.time())
        placeholders = {}
        for second in range(now - PLACEHOLDER_SPAN_S // 2, now + PLACEHOLDER_SPAN_S // 2):
            stamp = time.strftime(NAME_TIME_FORMAT, time.localtime(second))
            placeholder = f"trelunax-{stamp}.png"
            (run.folder / placeholder).write_bytes(PLACEHOLDER_BYTES)
            placeholders[placeholder] = PLACEHOLDER_BYTES
        existing = shots(run.folder)
        for round_number in range(2):  # the second shot proves the first left it running
            with self.subTest(shot_on_help_screen=round_number):
                run.key("Print")
                name, header = self.new_shot(run, existing)
                existing.add(name)
                self.assertIsNotNone(NAME.match(name).group(2), "a name of its own")
                self.assert_same_picture(read_png(run.folder / name), view)
        for placeholder, content in placeholders.items():
            self.assertEqual((run.folder / placeholder).read_bytes(), content, placeholder)

        run.key("q")
        self.assert_ends_with_status(run, 0)

    def assert_same_picture(self, shot, view, skip_cell=None):
        box_x, box_y, box_width, box_height = view.box
        skip_lines = ()
        if skip_cell:  # the bar may blink between the two pictures
            row, column = skip_cell
            scale = box_width // 640
            skip_lines = range((row - 1) * CELL_PX * scale, row * CELL_PX * scale)
            skip_x = ((column - 1) * CELL_PX * scale, column * CELL_PX * scale)
        for y in range(box_height):
            window_line = view.image.row(box_y + y, box_x, box_x + box_width)
            shot_line = shot.row(y, 0, shot.width)
            if y in skip_lines:
                start, end = (x * 3 for x in skip_x)
                window_line = window_line[:start] + window_line[end:]
                shot_line = shot_line[:start] + shot_line[end:]
            if window_line != shot_line:
                self.fail(f"the saved picture differs from the window on line {y}")


if __name__ == "__main__":
    unittest.main()
