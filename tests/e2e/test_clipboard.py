"""The window's keys for keeping what it shows and for pasting: Shift+PrintScreen's picture
at the desktop's size, Ctrl+Insert's screen as text (a file and the clipboard), and text
pasted into editor mode from the clipboard (Shift+Insert) and X's primary selection (the
middle button), every cell then as typing the text would leave it."""
import re
import subprocess
import unittest

from program_run import WindowTestCase, wait_until
from screen_image import png_complete, png_header, read_png
from screen_states import cells_now, still_cells, wait_for_blinking
from x_display import SCREEN_HEIGHT, SCREEN_WIDTH

CURSOR = (30, 40)
ROWS = 60
COLUMNS = 80
TAB_STOP = 8
# The desktop of 1600 x 1000 holds the 4:3 picture twice over at most: 1280 x 960, centred.
WALLPAPER_SCALE = 2
WALLPAPER_LEFT = (SCREEN_WIDTH - 640 * WALLPAPER_SCALE) // 2
WALLPAPER_TOP = (SCREEN_HEIGHT - 480 * WALLPAPER_SCALE) // 2
PNG_NAME = re.compile(r"^trelunax-\d{8}-\d{6}(-\d+)?\.png$")
TEXT_NAME = re.compile(r"^trelunax-\d{8}-\d{6}(-\d+)?\.txt$")
LACKING = "€"  # code page 852 has no euro sign


def files_named(folder, pattern):
    return {path.name for path in folder.iterdir() if pattern.match(path.name)}


def typed_cells(cells, cursor, text):
    """What typing the text into editor mode gives, worked out with Python's own code page
    852: each character at the cursor, which moves on past the row's end to the next row and
    past the last cell to the first; a line end to column 1 of the next row; a tab as spaces
    to the next stop."""
    cells = dict(cells)
    row, column = cursor

    def write(character):
        nonlocal row, column
        try:
            code = character.encode("cp852")[0]
        except UnicodeEncodeError:
            return
        cells[(row, column)] = code
        column += 1
        if column > COLUMNS:
            column = 1
            row = row % ROWS + 1

    for line_number, line in enumerate(text.replace("\r\n", "\n").split("\n")):
        if line_number > 0:
            row = row % ROWS + 1
            column = 1
        for character in line:
            if character == "\t":
                write(" ")
                while (column - 1) % TAB_STOP:
                    write(" ")
            else:
                write(character)
    return cells, (row, column)


def long_text():
    """About 5000 characters: Czech letters, tabs, a character the code page lacks, line
    ends of both kinds, lines longer than a row."""
    lines = []
    for number in range(120):
        line = f"{number:3} Příliš žluťoučký kůň úpěl ďábelské ódy"
        if number % 3 == 0:
            line += f"\t{LACKING}\tÁÉÍ"
        if number % 10 == 0:
            line += "=" * 70
        lines.append(line)
    return "".join(line + ("\r\n" if n % 2 else "\n") for n, line in enumerate(lines))


class Selection:
    """Text offered on an X selection by xclip, kept running in the foreground until closed."""

    def __init__(self, server, selection, text):
        self.server = server
        self.selection = selection
        self.process = subprocess.Popen(
            ["xclip", "-selection", selection, "-quiet", "-i"], stdin=subprocess.PIPE,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=server.env())
        self.process.stdin.write(text.encode())
        self.process.stdin.close()
        wait_until(lambda: read_selection(server, selection) == text, f"the {selection} text")

    def close(self):
        self.process.kill()
        self.process.wait()


def read_selection(server, selection):
    done = subprocess.run(["xclip", "-selection", selection, "-o"], capture_output=True,
                          env=server.env(), timeout=30)
    return done.stdout.decode() if done.returncode == 0 else None


class ClipboardTest(WindowTestCase):
    def new_file(self, run, pattern, before, complete=lambda path: True):
        def written():
            new = files_named(run.folder, pattern) - before
            self.assertLessEqual(len(new), 1, f"one file for one key: {new}")
            if not new or not complete(run.folder / next(iter(new))):
                return None
            return run.folder / new.pop()
        return wait_until(written, f"a new file like {pattern.pattern}", run=run)

    def enter_editor(self, run):
        run.wait_for_window()
        run.key("Return")
        wait_for_blinking(run, CURSOR)
        cells, _ = still_cells(run, CURSOR)
        return cells

    def test_shift_printscreen_saves_the_picture_at_the_desktops_size(self):
        run = self.start()
        self.enter_editor(run)
        run.key("shift+Print")
        wallpaper = read_png(self.new_file(run, PNG_NAME, set(), png_complete))
        run.key("Print")
        shot_path = self.new_file(run, PNG_NAME, files_named(run.folder, PNG_NAME), png_complete)
        self.assertEqual(png_header(shot_path)[:2], (1280, 960), "PrintScreen as before")
        shot = read_png(shot_path)
        self.assertEqual((wallpaper.width, wallpaper.height), (SCREEN_WIDTH, SCREEN_HEIGHT))
        black = bytes(3 * SCREEN_WIDTH)
        row, column = CURSOR
        cursor_lines = range((row - 1) * 8 * WALLPAPER_SCALE, row * 8 * WALLPAPER_SCALE)
        cursor_x = ((column - 1) * 8 * WALLPAPER_SCALE * 3, column * 8 * WALLPAPER_SCALE * 3)
        for y in range(SCREEN_HEIGHT):
            line = wallpaper.row(y, 0, SCREEN_WIDTH)
            picture_y = y - WALLPAPER_TOP
            if not 0 <= picture_y < shot.height:
                self.assertEqual(line, black, f"black above and below, line {y}")
                continue
            left, right = WALLPAPER_LEFT * 3, (WALLPAPER_LEFT + shot.width) * 3
            self.assertEqual(line[:left] + line[right:], black[:left] + black[right:],
                             f"black beside the picture, line {y}")
            inside, shot_line = line[left:right], shot.row(picture_y, 0, shot.width)
            if picture_y in cursor_lines:  # the bar may blink between the two
                start, end = cursor_x
                inside = inside[:start] + inside[end:]
                shot_line = shot_line[:start] + shot_line[end:]
            if inside != shot_line:
                self.fail(f"the picture differs from PrintScreen's on line {picture_y}")
        run.key("Escape", "Escape", "x")
        self.assert_ends_with_status(run, 0)

    def test_ctrl_insert_saves_the_screen_as_text_and_puts_it_on_the_clipboard(self):
        run = self.start()
        self.enter_editor(run)
        run.key("z", "scaron")
        cells, _ = still_cells(run, (30, 42))
        self.assertEqual((cells[(30, 40)], cells[(30, 41)]), (ord("z"), "š".encode("cp852")[0]))
        run.key("ctrl+Insert")
        path = self.new_file(run, TEXT_NAME, set())
        text = wait_until(lambda: read_selection(run.server, "clipboard"), "the clipboard's text")
        self.assertEqual(path.read_text(encoding="utf-8"), text)
        expected = "".join(
            "".join(" " if cells[(row, column)] is None
                    else bytes([cells[(row, column)]]).decode("cp852")
                    for column in range(1, COLUMNS + 1)) + "\n"
            for row in range(1, ROWS + 1))
        self.assertEqual(text, expected)
        self.assertEqual(text.splitlines()[29][39:41], "zš")
        self.assertEqual(cells_now(run, (30, 42)), cells, "the program saw no key")
        run.key("Escape", "Escape", "x")
        self.assert_ends_with_status(run, 0)

    def test_pastes_from_the_clipboard_and_the_primary_selection_type_every_cell(self):
        run = self.start()
        before = self.enter_editor(run)
        text = long_text()
        self.assertGreater(len(text), 5000)
        clipboard = Selection(run.server, "clipboard", text)
        self.addCleanup(clipboard.close)
        run.key("shift+Insert")
        expected, cursor = typed_cells(before, CURSOR, text)
        wait_until(lambda: still_cells(run, cursor)[0] == expected,
                   "every cell as typing the text leaves it", run=run, limit_s=120)
        messages = run.messages()
        self.assertEqual(messages.count(f"{LACKING} U+20AC"), 1, messages)

        # The middle button pastes X's primary selection, from the cursor on.
        selected = "Vybráno\tmyší\nřádek"
        primary = Selection(run.server, "primary", selected)
        self.addCleanup(primary.close)
        after_first = still_cells(run, cursor)[0]
        geometry = run.geometry()
        run.server.xdotool("mousemove", "--sync", str(geometry[0] + 100), str(geometry[1] + 100),
                           "click", "2")
        expected, cursor = typed_cells(after_first, cursor, selected)
        wait_until(lambda: still_cells(run, cursor)[0] == expected,
                   "the primary selection typed", run=run)
        run.key("Escape", "Escape", "x")
        self.assert_ends_with_status(run, 0)

    def test_a_paste_while_the_pattern_grows_types_nothing_and_says_so(self):
        run = self.start()
        run.wait_for_window()
        clipboard = Selection(run.server, "clipboard", "abc")
        self.addCleanup(clipboard.close)
        run.key("shift+Insert")
        wait_until(lambda: "editor mode" in run.messages(), "the message", run=run)
        run.key("Escape", "x")
        self.assert_ends_with_status(run, 0)


if __name__ == "__main__":
    unittest.main()
