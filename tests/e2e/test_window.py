"""What the window adds: full screen on Alt+Enter and F11 with no key reaching the program,
a resized window keeping a sharp 4:3 picture, closing the window, and no display at all."""
import re
import unittest

from picture_view import CELL_PX, UNKNOWN
from program_run import ProgramRun, WindowTestCase, wait_until
from screen_states import cells_now, help_shown, still_cells, wait_for_blinking
from sharpness import sharpness_faults
from x_display import SCREEN_HEIGHT, SCREEN_WIDTH

CURSOR = (30, 40)
# The bar's cell, in source pixels (x0, y0, x1, y1), may differ from one screenshot to the next.
CURSOR_RECT = ((CURSOR[1] - 1) * CELL_PX, (CURSOR[0] - 1) * CELL_PX,
               CURSOR[1] * CELL_PX, CURSOR[0] * CELL_PX)
FULL_SCREEN = (0, 0, SCREEN_WIDTH, SCREEN_HEIGHT)
# Window sizes wider and taller than 4:3, at scales that are not whole numbers.
RESIZED = [(1500, 1000), (900, 1000)]


class FullScreenTest(WindowTestCase):
    def test_alt_enter_and_f11_toggle_full_screen_and_reach_no_program(self):
        self.server.start_window_manager()
        run = self.start()
        run.wait_for_window()
        windowed = run.geometry()
        self.assertNotEqual(windowed, FULL_SCREEN)
        run.key("Return")
        wait_for_blinking(run, CURSOR)
        entered, _ = still_cells(run, CURSOR)

        def shows(geometry, check):
            def arrived():
                if run.geometry() != geometry:
                    return None
                view = run.view()
                return view if view.bars_are_black() and check() else None
            return arrived

        # In editor mode an Enter would leave it and the growth would change the cells.
        for key, geometry in (("alt+Return", FULL_SCREEN), ("F11", windowed)):
            with self.subTest(key=key, in_mode="editor"):
                run.focus()
                run.key(key)
                wait_until(shows(geometry, lambda: cells_now(run, CURSOR, exact=False) == entered),
                           f"the editor's picture at {geometry} after {key}", run=run)
                wait_for_blinking(run, CURSOR, exact=False)
                self.assertEqual(still_cells(run, CURSOR, exact=False)[0], entered)

        # On the help screen any key would end the program.
        run.key("Escape", "Escape")
        wait_until(lambda: help_shown(run), "the help screen", run=run)
        for key, geometry in (("F11", FULL_SCREEN), ("alt+Return", windowed)):
            with self.subTest(key=key, in_mode="help"):
                run.focus()
                run.key(key)
                wait_until(lambda: run.geometry() == geometry
                           and help_shown(run, exact=False),
                           f"the help screen at {geometry} after {key}", run=run)
        run.key("q")
        self.assert_ends_with_status(run, 0)

    def test_a_full_screen_asked_of_no_window_manager_leaves_the_picture_right(self):
        # With no window manager nobody may grant the full screen (SDL's X11 window stays as it
        # was), or the program's own system may take it (wine's window): either way the
        # picture is whole, and leaving it gives the window back.
        run = self.start()
        run.wait_for_window()
        windowed = run.geometry()
        run.key("Return")
        wait_for_blinking(run, CURSOR)
        entered, _ = still_cells(run, CURSOR)
        for toggle, sizes in (("on", (windowed, FULL_SCREEN)), ("off", (windowed,))):
            with self.subTest(toggle=toggle):
                run.key("F11")

                def picture_right():
                    view = run.view()
                    return (run.geometry() in sizes and view.bars_are_black()
                            and cells_now(run, CURSOR) == entered)
                wait_until(picture_right, f"the whole picture at one of {sizes}", run=run)
                # Still so once a loaded machine had time to draw whatever it would.
                wait_for_blinking(run, CURSOR)
                self.assertEqual(still_cells(run, CURSOR)[0], entered)
        run.close_window()
        self.assert_ends_with_status(run, 0)


class ResizedWindowTest(WindowTestCase):
    def test_resized_window_keeps_a_sharp_four_by_three_picture_then_closes(self):
        run = self.start()
        run.wait_for_window()
        run.key("Return")
        wait_for_blinking(run, CURSOR)
        _, source = still_cells(run, CURSOR)
        self.assertFalse(any(UNKNOWN in row for row in source), "at twice the size, unblended")

        for width, height in RESIZED:
            with self.subTest(size=(width, height)):
                run.server.xdotool("windowmove", run.window, "0", "0")
                run.server.xdotool("windowsize", run.window, str(width), str(height))

                def laid_out():
                    if run.geometry() != (0, 0, width, height):
                        return None
                    view = run.view()
                    if not view.bars_are_black():
                        return None
                    faults = sharpness_faults(view.image, view.box, source, CURSOR_RECT)
                    return not faults

                # Black bars exactly outside the 4:3 box, and inside it the picture taken at
                # twice the size, pixel for pixel.
                wait_until(laid_out, f"a sharp picture in {width} x {height}", run=run)

        run.close_window()
        self.assert_ends_with_status(run, 0)


class WindowHintsTest(WindowTestCase):
    ICON_PX = 64
    MINIMUM = (320, 240)

    def icon(self, run):
        """The window's icon as rows of (r, g, b), or None while it has none."""
        listed = self.server.run("xprop", "-id", run.window, "-notype", "32c", "_NET_WM_ICON")
        if "=" not in listed:
            return None
        # Width, height, then 0xAARRGGBB pixels row by row.
        values = [int(v) for v in listed.split("=", 1)[1].replace(",", " ").split()]
        width, height, pixels = values[0], values[1], values[2:]
        return [[((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF)
                 for p in pixels[y * width:(y + 1) * width]] for y in range(height)]

    def test_icon_is_the_programs_picture_and_the_window_keeps_a_minimum_size(self):
        self.server.start_window_manager()
        run = self.start()
        run.wait_for_window()
        icon = wait_until(lambda: self.icon(run), "the window's icon", run=run)
        self.assertEqual((len(icon), len(icon[0])), (self.ICON_PX, self.ICON_PX))

        def mean(pixels):
            return [sum(channel) / len(pixels) for channel in zip(*pixels)]

        # The sun, yellow under the first characters, in the middle; blue sky at the edges.
        quarter = self.ICON_PX // 4
        middle = mean([p for row in icon[quarter:-quarter] for p in row[quarter:-quarter]])
        edges = mean(icon[0] + icon[-1] + [row[0] for row in icon] + [row[-1] for row in icon])
        self.assertGreater(middle[0], 128, f"a yellow middle: {middle}")
        self.assertGreater(edges[2], 128, f"blue edges: {edges}")
        self.assertLess(edges[0], 64, f"blue edges: {edges}")

        run.server.xdotool("windowsize", run.window, "200", "100")
        wait_until(lambda: run.geometry()[2:] == self.MINIMUM,
                   f"the window held at {self.MINIMUM} when made smaller", run=run)
        run.key("Escape")
        run.key("q")
        self.assert_ends_with_status(run, 0)


class TitleTest(WindowTestCase):
    # The keys of each activity, in the user's language; Pause takes its turn meanwhile.
    TITLES = {
        "C.UTF-8": ("TRELUNAX - Enter to write, Esc for help",
                    "TRELUNAX - writing: Enter or Esc to go back",
                    "TRELUNAX - help: any key ends"),
        "cs_CZ.UTF-8": ("TRELUNAX - Enter = psaní, Esc = nápověda",
                        "TRELUNAX - psaní: Enter nebo Esc = zpět",
                        "TRELUNAX - nápověda: kterákoli klávesa program ukončí"),
    }

    def test_the_title_tells_the_keys_of_what_the_program_is_doing(self):
        for language, (growing, editor, help_screen) in self.TITLES.items():
            with self.subTest(language=language):
                run = self.start(extra_env={"LANG": language})
                run.wait_for_window()
                self.assertEqual(run.title(), growing)
                run.key("Return")
                wait_until(lambda: run.title() == editor, "the editor's keys", run=run)
                run.key("Pause")
                wait_until(lambda: run.title() == "TRELUNAX - PAUSED", "the hold", run=run)
                run.key("shift", "Escape")  # shift leaves the hold on, Esc ends it unseen
                wait_until(lambda: run.title() == editor, "the editor's keys again", run=run)
                run.key("Escape")
                wait_until(lambda: run.title() == growing, "the growing keys again", run=run)
                run.key("Escape")
                wait_until(lambda: help_shown(run), "the help screen", run=run)
                self.assertEqual(run.title(), help_screen)
                run.key("q")
                self.assert_ends_with_status(run, 0)


class NoDisplayTest(unittest.TestCase):
    def test_no_display_gives_the_message_and_status_1(self):
        run = ProgramRun(None, unset=("DISPLAY", "WAYLAND_DISPLAY"))
        self.addCleanup(run.stop)
        status = run.wait_for_exit()
        first_line = run.messages().splitlines()[0] if run.messages() else ""
        self.assertEqual(status, 1, run.messages())
        self.assertRegex(first_line, re.compile(r"^trelunax: cannot open a window: \S"))


if __name__ == "__main__":
    unittest.main()
