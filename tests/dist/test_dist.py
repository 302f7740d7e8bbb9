"""The release files make dist wrote: every one listed in SHA256SUMS with its own hash, the
packages those the builds made, the source tarball git's files of the commit and building
the three programs without git, the page's zip the page's files at its root with relative
addresses only, and no file naming the folder it was built in."""
import gzip
import hashlib
import io
import json
import os
import re
import shutil
import subprocess
import tarfile
import tempfile
import unittest
import zipfile
from pathlib import Path

DIST = Path(os.environ["TRELUNAX_DIST_DIR"])
SOURCE = Path(os.environ["TRELUNAX_SOURCE"])
VERSION = os.environ["TRELUNAX_VERSION"]
BUILD = SOURCE / "build"
PROGRAMS = ("trelunax", "trelunax-headless", "trelunax-mkfont")
MANIFESTS = ("trelunax.json", "TRELUNAX.TRELUNAX.yaml", "TRELUNAX.TRELUNAX.installer.yaml",
             "TRELUNAX.TRELUNAX.locale.en-US.yaml")
TOP = f"trelunax-{VERSION}"
BUILD_LIMIT_S = 900
# An address inside the page that leaves its folder: from the host's root, or another host.
ROOTED_ADDRESS = re.compile(
    rb"""(?:src|href)\s*=\s*["']/|url\(\s*["']?/|"(?:start_url|scope|src)"\s*:\s*"/""")


def addresses():
    return json.loads(Path(os.environ["TRELUNAX_ADDRESSES_FILE"]).read_text())


def deb_architecture():
    return subprocess.run(["dpkg", "--print-architecture"], capture_output=True, text=True,
                          check=True).stdout.strip()


def sums():
    lines = (DIST / "SHA256SUMS").read_text().splitlines()
    return dict(reversed(line.split("  ", 1)) for line in lines)


def deb_members(data, modes=None):
    """The members of a .deb's ar archive, by name (and their modes into MODES)."""
    assert data[:8] == b"!<arch>\n"
    members, at = {}, 8
    while at < len(data):
        header = data[at:at + 60]
        name, size = header[:16].decode().strip().rstrip("/"), int(header[48:58])
        members[name] = data[at + 60:at + 60 + size]
        if modes is not None:
            modes[name] = int(header[40:48], 8) & 0o777
        at += 60 + size + size % 2
    return members


def tar_files(data):
    with tarfile.open(fileobj=io.BytesIO(data), mode="r:*") as archive:
        return {m.name: archive.extractfile(m).read() for m in archive.getmembers() if m.isfile()}


def contents(path):
    """The file's bytes, and those of everything inside it that can be unpacked here."""
    data = path.read_bytes()
    found = {path.name: data}
    if path.name.endswith(".tar.gz"):
        found.update(tar_files(data))
    elif path.suffix == ".zip":
        with zipfile.ZipFile(path) as archive:
            found.update({name: archive.read(name) for name in archive.namelist()})
    elif path.suffix == ".deb":
        for name, member in deb_members(data).items():
            if ".tar" in name:
                found.update(tar_files(member))
    return found


class ChecksumsTest(unittest.TestCase):
    def test_every_file_is_listed_with_its_own_hash(self):
        listed = sums()
        present = sorted(p.name for p in DIST.iterdir() if p.name != "SHA256SUMS")
        self.assertEqual(sorted(listed), present)
        for name, digest in listed.items():
            with self.subTest(name=name):
                self.assertEqual(hashlib.sha256((DIST / name).read_bytes()).hexdigest(), digest)

    def test_the_release_has_its_files_and_the_manifests_only_with_addresses(self):
        expected = {f"trelunax-{VERSION}.tar.gz", f"trelunax_{VERSION}_amd64.deb",
                    f"trelunax_{VERSION}_arm64.deb", f"trelunax-{VERSION}-win64.zip",
                    f"trelunax-{VERSION}-setup.exe", f"trelunax-{VERSION}.html",
                    f"trelunax-{VERSION}-web.zip", "RELEASE_NOTES.md"}
        if addresses()["repository"]:
            expected.update(MANIFESTS)
        self.assertEqual(set(sums()), expected)

    def test_the_notes_are_the_changelog_section_of_the_version(self):
        changelog = (SOURCE / "CHANGELOG.md").read_text()
        section = changelog.split(f"\n## [{VERSION}]", 1)[1].split("\n## ", 1)[0]
        notes = (DIST / "RELEASE_NOTES.md").read_text()
        self.assertTrue(notes.strip())
        self.assertIn(notes.strip(), section)
        self.assertNotIn("## [", notes)


class PackagesTest(unittest.TestCase):
    def test_the_packages_are_those_the_builds_made(self):
        native = f"trelunax_{VERSION}_{deb_architecture()}.deb"
        built = {native: BUILD / native,
                 f"trelunax_{VERSION}_arm64.deb": BUILD / f"trelunax_{VERSION}_arm64.deb",
                 f"trelunax-{VERSION}.html": BUILD / "trelunax.html"}
        for name in (f"trelunax-{VERSION}-win64.zip", f"trelunax-{VERSION}-setup.exe"):
            built[name] = BUILD / "windows" / name
        for name, origin in built.items():
            with self.subTest(name=name):
                self.assertEqual((DIST / name).read_bytes(), origin.read_bytes())

    def test_the_debian_packages_name_the_homepage_only_when_it_is_known(self):
        for architecture in ("amd64", "arm64"):
            with self.subTest(architecture=architecture):
                done = subprocess.run(
                    ["dpkg-deb", "--field", DIST / f"trelunax_{VERSION}_{architecture}.deb",
                     "Homepage", "Version"], capture_output=True, text=True, check=True)
                fields = dict(line.split(": ", 1) for line in done.stdout.splitlines())
                self.assertEqual(fields["Version"], VERSION)
                self.assertEqual(fields.get("Homepage", ""), addresses()["repository"])

    def test_the_page_names_its_version_and_has_a_preview_card_only_where_hosted(self):
        page = (DIST / f"trelunax-{VERSION}.html").read_text()
        self.assertIn(f'<span class="version">{VERSION}</span>', page)
        pages = addresses()["pages"]
        card = re.findall(r'<meta property="og:url" content="([^"]*)">', page)
        self.assertEqual(card, [f"{pages}/"] if pages else [])


class SourceTarballTest(unittest.TestCase):
    def setUp(self):
        with tarfile.open(DIST / f"{TOP}.tar.gz") as archive:
            self.members = archive.getmembers()
            self.commit = archive.extractfile(f"{TOP}/COMMIT").read().decode().strip()

    def test_it_holds_the_commits_files_below_one_folder_and_names_the_commit(self):
        self.assertRegex(self.commit, r"^[0-9a-f]{40}$")
        tracked = subprocess.run(["git", "-C", SOURCE, "ls-tree", "-r", "--name-only",
                                  self.commit], capture_output=True, text=True, check=True)
        files = sorted(m.name for m in self.members if not m.isdir())
        self.assertEqual(files, sorted([f"{TOP}/{name}" for name in tracked.stdout.split()]
                                       + [f"{TOP}/COMMIT"]))
        self.assertFalse([m.name for m in self.members if "/.git/" in m.name + "/"])

    def test_every_entry_has_the_commits_time_and_no_owner_of_its_maker(self):
        commit_time = subprocess.run(["git", "-C", SOURCE, "log", "-1", "--format=%ct",
                                      self.commit], capture_output=True, text=True, check=True)
        self.assertEqual({m.mtime for m in self.members}, {int(commit_time.stdout)})
        self.assertEqual({(m.uid, m.gid, m.uname, m.gname) for m in self.members},
                         {(0, 0, "root", "root")})
        with gzip.open(DIST / f"{TOP}.tar.gz") as packed:
            packed.read(1)
            self.assertIn(packed.mtime, (0, int(commit_time.stdout)))


class PageZipTest(unittest.TestCase):
    def test_it_holds_the_pages_files_at_its_root(self):
        site = BUILD / "web"
        expected = {p.relative_to(site).as_posix(): p.read_bytes()
                    for p in site.rglob("*") if p.is_file()}
        with zipfile.ZipFile(DIST / f"trelunax-{VERSION}-web.zip") as archive:
            files = {i.filename: archive.read(i) for i in archive.infolist() if not i.is_dir()}
        self.assertIn("index.html", files)
        self.assertEqual(sorted(files), sorted(expected))
        for name, data in files.items():
            with self.subTest(name=name):
                self.assertEqual(data, expected[name])

    def test_its_addresses_stay_inside_its_folder(self):
        with zipfile.ZipFile(DIST / f"trelunax-{VERSION}-web.zip") as archive:
            for name in archive.namelist():
                if name.endswith((".html", ".js", ".mjs", ".webmanifest", ".css")):
                    with self.subTest(name=name):
                        self.assertEqual(ROOTED_ADDRESS.findall(archive.read(name)), [])


class ModesTest(unittest.TestCase):
    def test_archives_hold_folders_755_and_files_644_or_755_whatever_the_umask(self):
        for path in sorted(DIST.glob("*.zip")):
            with zipfile.ZipFile(path) as archive:
                modes = {(i.filename, i.external_attr >> 16 & 0o777) for i in archive.infolist()}
            with self.subTest(file=path.name):
                self.assertEqual([m for m in modes if m[1] not in (0o755, 0o644)], [])
        for path in sorted(DIST.glob("*.deb")):
            member_modes = {}
            data = next(m for n, m in deb_members(path.read_bytes(), member_modes).items()
                        if n.startswith("data.tar"))
            with self.subTest(file=path.name, members=True):
                self.assertEqual(set(member_modes.values()), {0o644}, member_modes)
            with tarfile.open(fileobj=io.BytesIO(data), mode="r:*") as archive:
                modes = {(m.name, m.isdir(), m.mode) for m in archive.getmembers()
                         if not m.issym()}
            with self.subTest(file=path.name):
                self.assertEqual([m for m in modes if m[2] != 0o755 and (m[1] or m[2] != 0o644)],
                                 [])


class BuildPathTest(unittest.TestCase):
    def test_no_file_names_the_folder_it_was_built_in(self):
        # The installer is compressed by its own maker, so only its bytes as they are.
        folders = {str(SOURCE).encode(), str(SOURCE.resolve()).encode()}
        for path in sorted(DIST.iterdir()):
            for name, data in contents(path).items():
                with self.subTest(file=path.name, member=name):
                    self.assertFalse([f for f in folders if f in data])


class TarballBuildTest(unittest.TestCase):
    def test_unpacked_without_git_it_builds_the_three_programs_and_checks_its_format(self):
        scratch = Path(tempfile.mkdtemp(prefix="trelunax-tarball-"))
        self.addCleanup(shutil.rmtree, scratch)
        subprocess.run(["tar", "-xzf", DIST / f"{TOP}.tar.gz", "-C", scratch], check=True)
        tree = scratch / TOP
        self.assertFalse((tree / ".git").exists())
        env = {**os.environ, "GIT_CEILING_DIRECTORIES": str(scratch)}
        steps = [["make", "check-format"],
                 ["cmake", "-S", ".", "-B", "build/release", "-G", "Ninja",
                  "-DCMAKE_BUILD_TYPE=Release", "-DTRELUNAX_TESTS=OFF", "-DTRELUNAX_BENCH=OFF"],
                 ["cmake", "--build", "build/release", "-j", "2", "--target", *PROGRAMS]]
        for step in steps:
            done = subprocess.run(step, cwd=tree, env=env, capture_output=True, text=True,
                                  timeout=BUILD_LIMIT_S)
            self.assertEqual(done.returncode, 0, f"{step}: {done.stdout[-2000:]}{done.stderr}")
        for program in PROGRAMS:
            with self.subTest(program=program):
                done = subprocess.run([tree / "build/release" / program, "--version"],
                                      capture_output=True, text=True, check=True)
                self.assertEqual(done.stdout.strip(), f"{program} {VERSION}")


if __name__ == "__main__":
    unittest.main()
