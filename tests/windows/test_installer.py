"""The installer as a Windows user meets it, under wine in a prefix of the test's own: it
installs silently for the user alone, its Start-menu entry starts the program with the font
found and pictures saved in Pictures, and the uninstaller leaves nothing behind."""
import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "e2e"))

from program_run import WINDOW_NAME, ProgramRun, WindowTestCase, wait_until  # noqa: E402
from screen_image import png_complete  # noqa: E402
from screen_states import help_shown, wait_for_blinking  # noqa: E402
from wine_prefix import own_prefix, user_folder, wine_env  # noqa: E402

CURSOR_START = (30, 40)
INSTALLED_FILES = {
    "trelunax.exe", "trelunax-headless.exe", "README.txt", "uninstall.exe",
    "fonty/kamenic8.fon", "licences/TRELUNAX.txt", "licences/GPL-2.txt", "licences/SDL2.txt",
    "licences/libpng.txt", "licences/zlib.txt", "licences/giflib.txt",
    "licences/mingw-w64.txt", "licences/gcc-runtime.txt",
}
INSTALL_FOLDER = Path("AppData/Local/Programs/TRELUNAX")
START_MENU_ENTRY = Path("AppData/Roaming/Microsoft/Windows/Start Menu/Programs/TRELUNAX.lnk")
UNINSTALL_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\TRELUNAX"
# The temporary folders, which wine fills as it likes; an uninstaller runs from a copy of
# itself there, which Windows removes at the next start.
TEMPORARY_FOLDERS = (Path("Temp"), Path("AppData/Local/Temp"))
INSTALL_LIMIT_S = 120


def files_below(folder):
    """Every path below the folder, links not followed, the temporary folders left out."""
    found = set()
    for root, folders, files in os.walk(folder):
        relative = Path(root).relative_to(folder)
        if any(relative == temporary or temporary in relative.parents
               for temporary in TEMPORARY_FOLDERS):
            continue
        found.update(str(relative / name) for name in folders + files)
    return found


class StartMenuRun(ProgramRun):
    """`start` hands the shortcut to the shell and ends at once; the program's window is
    what is watched, and its end is the end of every process of the prefix."""

    def check_running(self):
        self.server.check_running()


class InstallerTest(WindowTestCase):
    def wine(self, *arguments, accepted=(0,)):
        done = subprocess.run(["wine", *arguments], env=self.env, capture_output=True,
                              timeout=INSTALL_LIMIT_S)
        self.assertIn(done.returncode, accepted, f"wine {arguments}: {done.stderr!r}")
        return done

    def settle(self):
        """Waits until every process of the prefix has ended, the uninstaller's copy too."""
        subprocess.run(["wineserver", "-w"], env=self.env, timeout=INSTALL_LIMIT_S, check=True)

    def test_install_start_from_the_menu_and_uninstall(self):
        prefix = own_prefix(self)
        self.env = wine_env(prefix)
        user = user_folder(prefix)
        pictures = Path(tempfile.mkdtemp(prefix="trelunax-pictures-"))
        self.addCleanup(shutil.rmtree, pictures)
        (user / "Pictures").unlink()
        (user / "Pictures").symlink_to(pictures)
        before = files_below(user)

        self.wine(os.environ["TRELUNAX_INSTALLER"], "/S")
        self.settle()
        installed = user / INSTALL_FOLDER
        self.assertEqual(files_below(installed), INSTALLED_FILES | {"fonty", "licences"})
        self.assertTrue((user / START_MENU_ENTRY).is_file())
        key = self.wine("reg", "query", UNINSTALL_KEY).stdout.decode(errors="replace")
        self.assertIn("DisplayName", key)
        self.assertIn("UninstallString", key)

        # As a click on the menu entry starts it: the font is found in the installed folder
        # (editor mode, not the help screen at once), PrintScreen saves in Pictures.
        run = StartMenuRun(self.server, font=False,
                           extra_env=self.env | {"SDL_AUDIODRIVER": "dummy"},
                           program="wine",
                           arguments=["start", "/unix", str(user / START_MENU_ENTRY)])
        self.addCleanup(run.stop)
        run.wait_for_window()
        run.key("Return")
        wait_for_blinking(run, CURSOR_START)
        run.key("Print")
        wait_until(lambda: [p for p in pictures.iterdir() if png_complete(p)],
                   "a screenshot in Pictures", run=run)
        run.key("Escape", "Escape")
        wait_until(lambda: help_shown(run), "the help screen", run=run)
        run.key("q")
        self.settle()
        self.assertIsNone(self.server.find_window(WINDOW_NAME), "the program has ended")

        self.wine(str(installed / "uninstall.exe"), "/S")
        self.settle()
        self.assertFalse(installed.exists(), "the installed folder is gone")
        self.assertEqual(files_below(user), before, "nothing left in the user's folders")
        self.wine("reg", "query", UNINSTALL_KEY, accepted=(1,))
