"""The Debian package as Debian's tools and a user see it: lintian on the package, the menu
entry, the software centres' metainfo and the manual pages through their validators, and the
programs run from the package unpacked into a temporary root."""
import json
import datetime
import os
import re
import shlex
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "e2e"))
from picture_view import GROWTH_HEIGHT, LIGHT_CYAN, YELLOW, PictureView  # noqa: E402
from program_run import WINDOW_NAME, wait_until  # noqa: E402
from screen_image import png_header  # noqa: E402
from watched_process import WatchedProcess  # noqa: E402
from x_display import XServer  # noqa: E402

COMMAND_LIMIT_S = 120
ICON_SIZES_PX = (16, 22, 24, 32, 48, 64, 128, 256)
MANUAL_PAGES = ("usr/share/man/man6/trelunax.6.gz", "usr/share/man/man6/trelunax-headless.6.gz",
                "usr/share/man/man1/trelunax-mkfont.1.gz")
APP_ID = "io.github.trelunax.trelunax"
DESKTOP_ENTRY = f"usr/share/applications/{APP_ID}.desktop"
METAINFO = f"usr/share/metainfo/{APP_ID}.metainfo.xml"
SOURCE_FOLDER = Path(__file__).resolve().parents[2]
GAMES_FOLDER = "usr/games"
FONT_IN_DATA_FOLDER = Path("fonty/kamenic8.fon")
FONT_BYTES = 4096
GROWTH_SCREEN_PX = (640, 480)
# Most of the opening picture's yellow disc (radius 160) is still uncovered early on.
MIN_YELLOW_PX = 40_000
MORE_LIGHT_CYAN_PX = 500

# Lintian warnings the package is known to draw, each with the reason it is left. Any other
# warning, and every error, fails the test.
EXPLAINED_WARNINGS = {}


def run(arguments, **options):
    return subprocess.run([str(a) for a in arguments], capture_output=True, text=True,
                          timeout=COMMAND_LIMIT_S, **options)


def package_file():
    folder = Path(os.environ["TRELUNAX_PACKAGE_FOLDER"])
    packages = sorted(folder.glob("trelunax_*.deb"))
    if len(packages) != 1:
        raise AssertionError(f"expected one package in {folder}, found {packages}")
    return packages[0]


class UnpackedTestCase(unittest.TestCase):
    """The package unpacked with dpkg-deb into a temporary root of its own."""

    def setUp(self):
        folder = tempfile.TemporaryDirectory(prefix="trelunax-package-")
        self.addCleanup(folder.cleanup)
        self.scratch = Path(folder.name)
        self.root = self.scratch / "root"
        done = run(["dpkg-deb", "-x", package_file(), self.root])
        self.assertEqual(done.returncode, 0, done.stderr)

    def desktop_entry(self):
        """The [Desktop Entry] group as a dict of its keys."""
        lines = (self.root / DESKTOP_ENTRY).read_text().splitlines()
        return dict(line.split("=", 1) for line in lines if "=" in line)


class LintianTest(unittest.TestCase):
    def test_no_errors_and_only_explained_warnings(self):
        done = run(["lintian", package_file()])
        findings = re.findall(r"^([EW]): trelunax: (\S+)", done.stdout, re.MULTILINE)
        unexplained = [(level, tag) for level, tag in findings
                       if level == "E" or tag not in EXPLAINED_WARNINGS]
        self.assertEqual(unexplained, [], done.stdout)
        self.assertNotIn("E:", done.stderr, done.stderr)


class ContentsTest(UnpackedTestCase):
    def test_desktop_entry_is_valid_and_names_what_is_installed(self):
        done = run(["desktop-file-validate", self.root / DESKTOP_ENTRY])
        self.assertEqual((done.returncode, done.stdout + done.stderr), (0, ""))

        entry = self.desktop_entry()
        program, option, data_folder = shlex.split(entry["Exec"])
        self.assertEqual(program, f"/{GAMES_FOLDER}/trelunax")
        self.assertTrue(os.access(self.root / program.lstrip("/"), os.X_OK), program)
        self.assertEqual(option, "--folder")
        font = self.root / data_folder.lstrip("/") / FONT_IN_DATA_FOLDER
        self.assertEqual(font.stat().st_size, FONT_BYTES,
                         "the font the entry points the program to")

        for size_px in ICON_SIZES_PX:
            icon = (self.root / "usr/share/icons/hicolor" / f"{size_px}x{size_px}" / "apps"
                    / f"{entry['Icon']}.png")
            self.assertEqual(png_header(icon)[:2], (size_px, size_px), icon)

    def test_metainfo_is_valid_and_names_what_is_installed(self):
        done = run(["appstreamcli", "validate", "--no-net", "--pedantic", self.root / METAINFO])
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        component = ElementTree.parse(self.root / METAINFO).getroot()
        self.assertEqual(component.findtext("id"), APP_ID)
        launchable = component.find("launchable")
        self.assertEqual(launchable.get("type"), "desktop-id")
        self.assertEqual(f"usr/share/applications/{launchable.text}", DESKTOP_ENTRY)
        self.assertEqual(self.desktop_entry()["Icon"], APP_ID)
        versions = [release.get("version") for release in component.iter("release")]
        self.assertIn(os.environ["TRELUNAX_VERSION"], versions)
        # The screenshot is the README's picture at the release's tag, when the repository's
        # address is known; a build without it names no address at all.
        addresses = json.loads((Path(os.environ["TRELUNAX_BUILD_FOLDER"])
                                / "generated/addresses.json").read_text())
        images = [image.text for image in component.iter("image")]
        if addresses["repository"]:
            self.assertEqual(images, [f"{addresses['repository']}/raw/"
                                      f"v{os.environ['TRELUNAX_VERSION']}/docs/trelunax.png"])
        else:
            self.assertEqual((images, component.find("url")), ([], None))

    def test_manual_pages_are_clean(self):
        for page in MANUAL_PAGES:
            with self.subTest(page=page):
                done = run(["mandoc", "-Tlint", "-W", "warning", self.root / page])
                self.assertEqual((done.returncode, done.stdout + done.stderr), (0, ""))


class InstallTest(unittest.TestCase):
    def test_the_menu_entry_names_the_prefix_installed_into(self):
        scratch = tempfile.TemporaryDirectory(prefix="trelunax-install-")
        self.addCleanup(scratch.cleanup)
        build_folder = os.environ["TRELUNAX_BUILD_FOLDER"]
        prefix = Path(scratch.name) / "a prefix"
        # What an earlier version installed under the program's name goes.
        old_files = [prefix / "share/applications/trelunax.desktop",
                     *(prefix / f"share/icons/hicolor/{size}x{size}/apps/trelunax.png"
                       for size in ICON_SIZES_PX)]
        for old_file in old_files:
            old_file.parent.mkdir(parents=True, exist_ok=True)
            old_file.write_text("earlier\n")
        done = run(["cmake", "--install", build_folder, "--prefix", prefix])
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        self.assertEqual([f for f in old_files if f.exists()], [])
        self.assertTrue((prefix / "share/metainfo" / f"{APP_ID}.metainfo.xml").is_file())
        self.assertTrue((prefix / f"share/icons/hicolor/48x48/apps/{APP_ID}.png").is_file())
        entry_file = prefix / f"share/applications/{APP_ID}.desktop"
        done = run(["desktop-file-validate", entry_file])
        self.assertEqual((done.returncode, done.stdout + done.stderr), (0, ""))
        entry = dict(line.split("=", 1) for line in entry_file.read_text().splitlines()
                     if "=" in line)
        program, option, data_folder = shlex.split(entry["Exec"])
        self.assertEqual((program, option), (str(prefix / "games/trelunax"), "--folder"))
        self.assertTrue(os.access(program, os.X_OK), program)
        self.assertEqual((Path(data_folder) / FONT_IN_DATA_FOLDER).stat().st_size, FONT_BYTES)

        # A path the entry could not quote is refused rather than written wrong.
        done = run(["cmake", "--install", build_folder, "--prefix", Path(scratch.name) / "a$b"])
        self.assertNotEqual(done.returncode, 0)
        self.assertIn("cannot name a program", done.stdout + done.stderr)


class MetainfoTest(unittest.TestCase):
    """The metainfo as the build writes it from a changelog, with the repository's address."""

    CHANGELOG = """# Changelog

## [Unreleased]

- Something not yet released.

## [1.1.0] - 2027-03-01

Faster & <smaller>, with `--scale`.
Still one paragraph.

### Fixed

- A fix.

## [1.0.0] - 2027-01-04

### Added

- The first release.
"""

    def write(self, version, address=""):
        folder = tempfile.TemporaryDirectory(prefix="trelunax-metainfo-")
        self.addCleanup(folder.cleanup)
        changelog = Path(folder.name) / "CHANGELOG.md"
        changelog.write_text(self.CHANGELOG)
        output = Path(folder.name) / "out.xml"
        done = run(["cmake", f"-DTEMPLATE={SOURCE_FOLDER / 'packaging/metainfo.xml.in'}",
                    f"-DCHANGELOG={changelog}", f"-DOUTPUT={output}", f"-DAPP_ID={APP_ID}",
                    f"-DVERSION={version}", f"-DREPOSITORY_ADDRESS={address}",
                    "-P", SOURCE_FOLDER / "packaging/metainfo.cmake"])
        return done, output

    def test_releases_and_screenshot_from_the_changelog_and_address(self):
        done, output = self.write("1.1.0", "https://forge.example/someone/trelunax")
        self.assertEqual(done.returncode, 0, done.stderr)
        validated = run(["appstreamcli", "validate", "--no-net", "--pedantic", output])
        self.assertEqual(validated.returncode, 0, validated.stdout + validated.stderr)
        component = ElementTree.parse(output).getroot()
        releases = [(release.get("version"), release.get("date"), release.findtext("description/p"))
                    for release in component.iter("release")]
        self.assertEqual(releases, [
            ("1.1.0", "2027-03-01", "Faster & <smaller>, with --scale. Still one paragraph."),
            ("1.0.0", "2027-01-04", None)])
        self.assertEqual([image.text for image in component.iter("image")],
                         ["https://forge.example/someone/trelunax/raw/v1.1.0/docs/trelunax.png"])
        self.assertEqual(component.findtext("url"), "https://forge.example/someone/trelunax")

    def test_a_version_the_changelog_lacks_is_refused(self):
        done, output = self.write("1.2.0")
        self.assertNotEqual(done.returncode, 0)
        self.assertIn("has no section for version 1.2.0", " ".join(done.stderr.split()))
        self.assertFalse(output.exists())


class DebianChangelogTest(unittest.TestCase):
    """Debian's changelog as the build writes it from the CHANGELOG of the metainfo's tests."""

    MAINTAINER = "Someone <someone@example.org>"
    LINE_LIMIT = 80

    def write(self, version):
        folder = tempfile.TemporaryDirectory(prefix="trelunax-changelog-")
        self.addCleanup(folder.cleanup)
        changelog = Path(folder.name) / "CHANGELOG.md"
        changelog.write_text(MetainfoTest.CHANGELOG)
        output = Path(folder.name) / "changelog"
        done = run(["cmake", f"-DCHANGELOG={changelog}", f"-DOUTPUT={output}",
                    f"-DMAINTAINER={self.MAINTAINER}", f"-DVERSION={version}",
                    "-P", SOURCE_FOLDER / "packaging/debian_changelog.cmake"])
        return done, output

    def test_an_entry_for_each_release_newest_first_dated_as_debian_reads_it(self):
        done, output = self.write("1.1.0")
        self.assertEqual(done.returncode, 0, done.stderr)
        parsed = run(["dpkg-parsechangelog", "--file", output, "--format", "rfc822", "--all"])
        self.assertEqual((parsed.returncode, parsed.stderr), (0, ""))
        self.assertEqual(re.findall(r"^Version: (.*)$", parsed.stdout, re.MULTILINE),
                         ["1.1.0", "1.0.0"])
        midnights = [datetime.datetime(2027, 3, 1, tzinfo=datetime.timezone.utc),
                     datetime.datetime(2027, 1, 4, tzinfo=datetime.timezone.utc)]
        self.assertEqual(re.findall(r"^Timestamp: (.*)$", parsed.stdout, re.MULTILINE),
                         [str(int(day.timestamp())) for day in midnights])
        text = output.read_text()
        trailers = re.findall(r"^ -- (.+?)  (.+)$", text, re.MULTILINE)
        self.assertEqual(trailers, [(self.MAINTAINER, "Mon, 01 Mar 2027 00:00:00 +0000"),
                                    (self.MAINTAINER, "Mon, 04 Jan 2027 00:00:00 +0000")])
        items = re.findall(r"^  \* (.*(?:\n    .*)*)", text, re.MULTILINE)
        self.assertEqual([" ".join(item.split()) for item in items],
                         ["Faster & <smaller>, with --scale. Still one paragraph.",
                          "Release 1.0.0."])
        self.assertLessEqual(max(len(line) for line in text.splitlines()
                                 if not line.startswith(" -- ")), self.LINE_LIMIT)

    def test_a_version_that_is_not_the_newest_release_is_refused(self):
        for version in ("1.0.0", "1.2.0"):
            with self.subTest(version=version):
                done, output = self.write(version)
                self.assertNotEqual(done.returncode, 0)
                self.assertIn(f"the newest release is 1.1.0, not {version}",
                              " ".join(done.stderr.split()))
                self.assertFalse(output.exists())


class UnpackedProgramsTest(UnpackedTestCase):
    def test_each_program_tells_its_version(self):
        version = os.environ["TRELUNAX_VERSION"]
        env = {name: value for name, value in os.environ.items() if name != "DISPLAY"}
        for program in ("trelunax", "trelunax-headless", "trelunax-mkfont"):
            with self.subTest(program=program):
                done = run([self.root / GAMES_FOLDER / program, "--version"], env=env)
                self.assertEqual((done.returncode, done.stdout), (0, f"{program} {version}\n"),
                                 done.stderr)

    def draw_first_growth_step(self, headless, working_folder, name):
        """Runs a headless program in working_folder up to the first growth step; returns its
        events, the picture's bytes and the state dump."""
        out = self.scratch / name
        out.mkdir()
        script = out / "first-step.script"
        script.write_text(f"pass 1 shot {out / 'step.png'}\n"
                          f"pass 1 dump {out / 'step.json'}\n"
                          "pass 1 key Esc\n"
                          "pass 1 key Space\n")
        done = run([headless, script], cwd=working_folder)
        self.assertEqual(done.returncode, 0, f"{name}: {done.stderr}")
        self.assertEqual(png_header(out / "step.png")[:2], GROWTH_SCREEN_PX,
                         f"{name}: the growth screen, not the help screen")
        return done.stdout, (out / "step.png").read_bytes(), (out / "step.json").read_text()

    def test_headless_draws_as_the_source_tree_does(self):
        # The source tree's way: the font made by the built font maker in the working folder.
        source_folder = self.scratch / "source"
        source_folder.mkdir()
        made = run([os.environ["TRELUNAX_BUILT_MKFONT"]], cwd=source_folder)
        self.assertEqual(made.returncode, 0, made.stderr)

        data_folder = self.root / "usr/share/trelunax"
        self.assertEqual((data_folder / FONT_IN_DATA_FOLDER).read_bytes(),
                         (source_folder / FONT_IN_DATA_FOLDER).read_bytes())
        from_source = self.draw_first_growth_step(os.environ["TRELUNAX_BUILT_HEADLESS"],
                                                  source_folder, "from-source")
        from_package = self.draw_first_growth_step(self.root / GAMES_FOLDER / "trelunax-headless",
                                                   data_folder, "from-package")
        events, picture, dump = from_package
        self.assertEqual(events, from_source[0])
        self.assertEqual(dump, from_source[2])
        self.assertTrue(picture == from_source[1], "the pictures of the first step differ")


class MenuEntryTest(UnpackedTestCase):
    def test_its_command_shows_the_growing_pattern(self):
        # The command as the menu runs it, its paths moved into the unpacked root, started in
        # an empty folder: the font must come through --folder.
        command = [str(self.root / argument.lstrip("/")) if argument.startswith("/") else argument
                   for argument in shlex.split(self.desktop_entry()["Exec"])]
        home = self.scratch / "home"
        home.mkdir()
        server = XServer()
        self.addCleanup(server.stop)
        env = dict(server.env(), HOME=str(home), XDG_CONFIG_HOME=str(home / ".config"),
                   SDL_AUDIODRIVER="dummy")
        env.pop("SDL_VIDEODRIVER", None)
        program = WatchedProcess("trelunax", command, cwd=home, env=env)
        self.addCleanup(program.stop)
        watched = Watched(program, server)
        window = wait_until(lambda: server.find_window(WINDOW_NAME), "the window", run=watched)

        def counts():
            view = PictureView(server.screenshot(), server.window_geometry(window), GROWTH_HEIGHT)
            pixels = b"".join(view.colours(exact=False))
            return pixels.count(YELLOW), pixels.count(LIGHT_CYAN)

        def opening_picture():
            yellow, light_cyan = counts()
            return light_cyan + 1 if yellow > MIN_YELLOW_PX else None

        first_light_cyan = wait_until(opening_picture, "the opening picture", run=watched)
        wait_until(lambda: counts()[1] > first_light_cyan + MORE_LIGHT_CYAN_PX,
                   "the pattern growing over it", run=watched)


class Watched:
    """What wait_until watches while it waits: the program and its X server running."""

    def __init__(self, program, server):
        self.program = program
        self.server = server

    def check_running(self):
        self.program.check_running()
        self.server.check_running()


if __name__ == "__main__":
    unittest.main()
