"""The release's own scripts on small fixtures: the refusal of a tag that is not the
project's version or has no CHANGELOG section, the Windows package managers' manifests,
their hashes the files' own and the fields their formats require, the workflows' lint, and
what make dist refuses to make a release of."""
import hashlib
import json
import os
import re
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

import yaml

SOURCE = Path(__file__).resolve().parents[2]
SCRIPTS = SOURCE / "scripts"
sys.path.insert(0, str(SCRIPTS))

import release_manifests  # noqa: E402

CMAKE_LISTS = "cmake_minimum_required(VERSION 3.25)\nproject(trelunax VERSION {} LANGUAGES C CXX)\n"
CHANGELOG = """# Changelog

## [Unreleased]

## [{}] - 2027-01-04

### Added

- Everything.

## [0.9.0] - 2026-12-01

- Older.

[0.9.0]: https://forge.example/o/trelunax/releases/tag/v0.9.0
"""
VERSION = "1.2.3"
REPOSITORY = "https://forge.example/owner/trelunax"
PAGES = "https://owner.pages.example/trelunax"
SHA256_UPPER = re.compile(r"^[A-F0-9]{64}$")
# winget's own pattern of a package identifier: two to eight parts joined by dots.
WINGET_PART = r'[^.\s\\/:*?"<>|\x01-\x1f]{1,32}'
WINGET_IDENTIFIER = re.compile(rf"^{WINGET_PART}(\.{WINGET_PART}){{1,7}}$")
WINGET_COMMON = ("PackageIdentifier", "PackageVersion", "ManifestType", "ManifestVersion")
WINGET_LOCALE_REQUIRED = ("PackageLocale", "Publisher", "PackageName", "License",
                          "ShortDescription")
WINGET_INSTALLER_REQUIRED = ("Architecture", "InstallerType", "InstallerUrl", "InstallerSha256")
WINGET_SHORT_TEXT_LIMIT = 256


def tag_check(tag, source):
    return subprocess.run([sys.executable, "-B", str(SCRIPTS / "release_tag_check.py"), tag,
                           str(source)], capture_output=True, text=True)


class ReleaseTagTest(unittest.TestCase):
    def test_only_the_tag_of_a_version_with_a_changelog_section_passes(self):
        # tag, version in CMakeLists.txt, version of the CHANGELOG's section, what is said
        cases = [
            ("v1.2.3", "1.2.3", "1.2.3", "1.2.3"),
            ("v1.2.4", "1.2.3", "1.2.3", "the tag v1.2.4 is not v1.2.3"),
            ("1.2.3", "1.2.3", "1.2.3", "the tag 1.2.3 is not v1.2.3"),
            ("v1.2.3", "1.2.3", "1.2.2", "CHANGELOG.md has no section for 1.2.3"),
            ("v0.9.0", "0.9.0", "1.2.3", "0.9.0"),
        ]
        for tag, version, section, said in cases:
            with self.subTest(tag=tag, version=version, section=section), \
                    tempfile.TemporaryDirectory() as scratch:
                source = Path(scratch)
                (source / "CMakeLists.txt").write_text(CMAKE_LISTS.format(version))
                (source / "CHANGELOG.md").write_text(CHANGELOG.format(section))
                done = tag_check(tag, source)
                passes = said == version
                self.assertEqual(done.returncode, 0 if passes else 1, done.stderr)
                self.assertIn(said, done.stdout if passes else done.stderr)

    def test_a_missing_changelog_or_an_empty_section_is_refused(self):
        empty_section = f"# Changelog\n\n## [{VERSION}] - 2027-01-04\n\n## [0.9.0]\n\n- Older.\n"
        undated_section = f"# Changelog\n\n## [{VERSION}]\n\n- New.\n"
        for changelog, said in ((None, "no section"), (empty_section, "is empty"),
                                (undated_section, "has no date")):
            with self.subTest(said=said), tempfile.TemporaryDirectory() as scratch:
                source = Path(scratch)
                (source / "CMakeLists.txt").write_text(CMAKE_LISTS.format(VERSION))
                if changelog:
                    (source / "CHANGELOG.md").write_text(changelog)
                done = tag_check(f"v{VERSION}", source)
                self.assertEqual(done.returncode, 1)
                self.assertIn(said, done.stderr)


BAD_WORKFLOW = """on: push
permissions:
  contents: read
jobs:
  test:
    runs-on: ubuntu-latest
    steps:
      - uses: actions/checkout@v4
      - uses: ./local-action
      - uses: actions/checkout@11bd71901bbe5b1630ceea73d27597364c9af683 # v4.2.2
      - run: echo ${{ steps.missing.outputs.value }}
"""


def workflow_lint(folder):
    return subprocess.run(["node", str(SCRIPTS / "lint" / "actionlint.mjs"), str(folder)],
                          capture_output=True, text=True)


class WorkflowLintTest(unittest.TestCase):
    def test_the_projects_workflows_lint_clean(self):
        done = workflow_lint(SOURCE / ".github" / "workflows")
        self.assertEqual((done.returncode, done.stdout + done.stderr), (0, ""))

    def test_an_unpinned_action_and_a_wrong_expression_are_found(self):
        with tempfile.TemporaryDirectory() as scratch:
            (Path(scratch) / "bad.yml").write_text(BAD_WORKFLOW)
            done = workflow_lint(scratch)
        self.assertEqual(done.returncode, 1)
        findings = done.stdout.splitlines()
        self.assertEqual(len(findings), 2, done.stdout)
        self.assertRegex(findings[0], r'bad\.yml:11:\d+: .*"missing" .*\[expression\]$')
        self.assertRegex(findings[1], r'bad\.yml:8:15: "actions/checkout@v4" is not pinned')

    def test_no_workflow_is_a_failure(self):
        with tempfile.TemporaryDirectory() as scratch:
            done = workflow_lint(scratch)
        self.assertEqual(done.returncode, 1)
        self.assertIn("no workflow", done.stderr)


class DistRefusalTest(unittest.TestCase):
    """make dist's script in a small repository of its own: what it refuses to make."""

    def setUp(self):
        scratch = tempfile.TemporaryDirectory()
        self.addCleanup(scratch.cleanup)
        self.outside = Path(scratch.name)
        self.tree = self.outside / "repository"
        (self.tree / "scripts").mkdir(parents=True)
        for script in ("dist.py", "release_manifests.py"):
            (self.tree / "scripts" / script).write_bytes((SCRIPTS / script).read_bytes())
        (self.tree / "CHANGELOG.md").write_text(CHANGELOG.format(VERSION))
        for command in (["init", "-q"], ["add", "."],
                        ["-c", "user.name=t", "-c", "user.email=t@t", "commit", "-qm", "t"]):
            subprocess.run(["git", "-C", str(self.tree), *command], check=True)

    def dist(self):
        environment = {k: v for k, v in os.environ.items() if k != "TRELUNAX_DIST_UNCOMMITTED"}
        (self.outside / "addresses.json").write_text('{"repository": "", "pages": ""}')
        return subprocess.run(
            [sys.executable, "-B", str(self.tree / "scripts" / "dist.py"), "--version", VERSION,
             "--out", str(self.outside / "dist"), "--page", str(self.outside / "page.html"),
             "--site", str(self.tree), "--addresses", str(self.outside / "addresses.json"),
             str(self.outside / "missing.deb")], capture_output=True, text=True,
            env=environment)

    def test_a_tree_with_changes_and_a_missing_package_are_refused(self):
        (self.tree / "stray.txt").write_text("not committed\n")
        done = self.dist()
        self.assertEqual(done.returncode, 1)
        self.assertIn("changes not committed", done.stderr)
        subprocess.run(["git", "-C", str(self.tree), "clean", "-qfx"], check=True)
        (self.outside / "page.html").write_text("<!doctype html>")
        done = self.dist()
        self.assertEqual(done.returncode, 1)
        self.assertIn("missing.deb is missing", done.stderr)
        self.assertFalse((self.outside / "dist").exists())


class ManifestsTest(unittest.TestCase):
    def setUp(self):
        scratch = tempfile.TemporaryDirectory()
        self.addCleanup(scratch.cleanup)
        self.dist = Path(scratch.name)
        zip_name, _, installer_name = release_manifests.windows_files(VERSION)
        self.files = {zip_name: b"PK zip bytes", installer_name: b"MZ installer bytes"}
        for name, data in self.files.items():
            (self.dist / name).write_bytes(data)

    def written(self, pages):
        release_manifests.write_all(self.dist, VERSION, {"repository": REPOSITORY,
                                                         "pages": pages}, "Notes.\n\nMore.\n")
        scoop = json.loads((self.dist / release_manifests.SCOOP_FILE).read_text())
        winget = [yaml.safe_load((self.dist / name).read_text())
                  for name in release_manifests.WINGET_FILES]
        return scoop, winget

    def file_at(self, address):
        """The fixture file a download address names, which must be the release's."""
        folder, name = address.rsplit("/", 1)
        self.assertEqual(folder, f"{REPOSITORY}/releases/download/v{VERSION}")
        return self.files[name]

    def test_scoop_names_the_zip_by_its_address_and_hash(self):
        scoop, _ = self.written(PAGES)
        for field in ("version", "description", "homepage", "license", "bin"):
            self.assertTrue(scoop.get(field), field)
        self.assertEqual(scoop["version"], VERSION)
        self.assertEqual(scoop["homepage"], PAGES)
        download = scoop["architecture"]["64bit"]
        self.assertEqual(download["hash"],
                         hashlib.sha256(self.file_at(download["url"])).hexdigest())
        self.assertEqual(scoop["extract_dir"] + ".zip", download["url"].rsplit("/", 1)[1])

    def test_winget_has_its_three_files_each_installer_hashed_as_downloaded(self):
        _, (version_file, installer_file, locale_file) = self.written(PAGES)
        for manifest, kind in ((version_file, "version"), (installer_file, "installer"),
                               (locale_file, "defaultLocale")):
            with self.subTest(kind=kind):
                for field in WINGET_COMMON:
                    self.assertTrue(manifest.get(field), field)
                self.assertEqual(manifest["ManifestType"], kind)
                self.assertRegex(manifest["PackageIdentifier"], WINGET_IDENTIFIER)
                self.assertEqual(manifest["PackageVersion"], VERSION)
        self.assertEqual(version_file["DefaultLocale"], locale_file["PackageLocale"])
        for field in WINGET_LOCALE_REQUIRED:
            self.assertTrue(locale_file.get(field), field)
            self.assertLessEqual(len(locale_file[field]), WINGET_SHORT_TEXT_LIMIT, field)
        self.assertEqual(locale_file["ReleaseNotes"], "Notes.\n\nMore.\n")

        installers = installer_file["Installers"]
        self.assertEqual(sorted(i["InstallerType"] for i in installers), ["nullsoft", "zip"])
        for installer in installers:
            with self.subTest(installer=installer["InstallerType"]):
                for field in WINGET_INSTALLER_REQUIRED:
                    self.assertTrue(installer.get(field), field)
                self.assertRegex(installer["InstallerSha256"], SHA256_UPPER)
                data = self.file_at(installer["InstallerUrl"])
                self.assertEqual(installer["InstallerSha256"],
                                 hashlib.sha256(data).hexdigest().upper())

    def test_without_a_pages_address_the_repository_is_the_home(self):
        scoop, (_, _, locale_file) = self.written("")
        self.assertEqual(scoop["homepage"], REPOSITORY)
        self.assertEqual(locale_file["PackageUrl"], REPOSITORY)


if __name__ == "__main__":
    unittest.main()
