#!/usr/bin/env python3
"""make dist: every file of a release of the work tree's commit into one folder.

Usage: dist.py --version VERSION --out FOLDER --page HTML --site FOLDER
               --addresses JSON PACKAGE...

The PACKAGEs (the .debs, the Windows zip and installer) are copied as they are; the source
tarball, the page's zip, the release notes and SHA256SUMS are made here; with the project's
addresses known, so are the Scoop and winget manifests. Every time written is the commit's
(SOURCE_DATE_EPOCH), so the same commit gives the same bytes anywhere. A work tree with
changes is refused, as its programs would not be the tarball's, unless
TRELUNAX_DIST_UNCOMMITTED is set (the tests of make test, which judge the making, not a
release).
"""
import argparse
import gzip
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import zipfile
from pathlib import Path

import release_manifests

SOURCE = Path(__file__).resolve().parent.parent
COMMIT_FILE = "COMMIT"
SUMS_FILE = "SHA256SUMS"
NOTES_FILE = "RELEASE_NOTES.md"
CHANGELOG = "CHANGELOG.md"
ZIP_FILE_MODE = 0o644
ZIP_FOLDER_MODE = 0o755
# A zip's times go back to 1980 alone.
ZIP_EARLIEST = (1980, 1, 1, 0, 0, 0)


class DistError(Exception):
    pass


def git(*arguments):
    done = subprocess.run(["git", "-C", str(SOURCE), *arguments], capture_output=True,
                          text=True)
    if done.returncode != 0:
        raise DistError(f"git {' '.join(arguments)}: {done.stderr.strip()}")
    return done.stdout


def release_notes(changelog, version):
    """The CHANGELOG's section for VERSION, without its heading."""
    heading = f"## [{version}]"
    lines = changelog.splitlines()
    starts = [i for i, line in enumerate(lines) if line.startswith(heading)]
    if not starts:
        raise DistError(f"{CHANGELOG} has no section for {version}")
    # The package's changelog and the software centres' releases take the date from the
    # heading, and refuse a section without one: so does the release.
    if not re.fullmatch(re.escape(heading) + r" - \d{4}-\d{2}-\d{2}", lines[starts[0]]):
        raise DistError(f"{CHANGELOG}: the section for {version} has no date "
                        f"(its heading must read '{heading} - YYYY-MM-DD')")
    body = []
    for line in lines[starts[0] + 1:]:
        if line.startswith("## ") or line.startswith("["):
            break
        body.append(line)
    text = "\n".join(body).strip()
    if not text:
        raise DistError(f"{CHANGELOG}: the section for {version} is empty")
    return text + "\n"


def source_tarball(version, epoch, commit, out):
    """The commit as git archive gives it, below trelunax-VERSION/, with the file COMMIT
    naming it (git gives it the time and owner of its own entries)."""
    with tempfile.TemporaryDirectory(prefix="trelunax-dist-") as scratch:
        commit_file = Path(scratch) / COMMIT_FILE
        commit_file.write_text(f"{commit}\n")
        archive = subprocess.run(
            ["git", "-C", str(SOURCE), "-c", "tar.umask=022", "archive", "--format=tar",
             f"--prefix=trelunax-{version}/", f"--add-file={commit_file}", commit],
            capture_output=True, check=True).stdout
    with open(out, "wb") as file, gzip.GzipFile(filename="", mode="wb", fileobj=file,
                                                mtime=epoch, compresslevel=9) as packed:
        packed.write(archive)


def site_zip(site, epoch, out):
    """The page's files at the zip's root, in byte order of their names, every time the
    commit's."""
    stamp = max(time.gmtime(epoch)[:6], ZIP_EARLIEST)
    with zipfile.ZipFile(out, "w") as archive:
        for path in sorted(site.rglob("*"), key=lambda p: p.relative_to(site).as_posix()):
            name = path.relative_to(site).as_posix()
            entry = zipfile.ZipInfo(name + "/" if path.is_dir() else name, stamp)
            entry.create_system = 3  # Unix, so the modes below are read
            if path.is_dir():
                entry.external_attr = (0o040000 | ZIP_FOLDER_MODE) << 16
                archive.writestr(entry, b"")
            else:
                entry.external_attr = (0o100000 | ZIP_FILE_MODE) << 16
                entry.compress_type = zipfile.ZIP_DEFLATED
                archive.writestr(entry, path.read_bytes(), compresslevel=9)


def sha256(path):
    return hashlib.sha256(path.read_bytes()).hexdigest()


def write_sums(out):
    files = sorted(p for p in out.iterdir() if p.is_file() and p.name != SUMS_FILE)
    (out / SUMS_FILE).write_text("".join(f"{sha256(p)}  {p.name}\n" for p in files))


def clean_tree_or_refused():
    changes = git("status", "--porcelain")
    if changes and not os.environ.get("TRELUNAX_DIST_UNCOMMITTED"):
        raise DistError("the work tree has changes not committed (git status); a release is "
                        "made from a commit")


def make_dist(arguments):
    clean_tree_or_refused()
    commit = git("rev-parse", "HEAD").strip()
    epoch = int(os.environ.get("SOURCE_DATE_EPOCH") or git("log", "-1", "--format=%ct"))
    version = arguments.version
    notes = release_notes((SOURCE / CHANGELOG).read_text(), version)
    for needed in [*arguments.packages, arguments.page, arguments.site]:
        if not needed.exists():
            raise DistError(f"{needed} is missing: make dist builds it")

    out = arguments.out
    shutil.rmtree(out, ignore_errors=True)
    out.mkdir(parents=True)
    for package in arguments.packages:
        shutil.copyfile(package, out / package.name)
    shutil.copyfile(arguments.page, out / f"trelunax-{version}.html")
    site_zip(arguments.site, epoch, out / f"trelunax-{version}-web.zip")
    source_tarball(version, epoch, commit, out / f"trelunax-{version}.tar.gz")
    (out / NOTES_FILE).write_text(notes)
    addresses = json.loads(arguments.addresses.read_text())
    if addresses["repository"]:
        release_manifests.write_all(out, version, addresses, notes)
    write_sums(out)
    for path in sorted(out.iterdir()):
        print(f"{path}  {path.stat().st_size} bytes")


def main():
    parser = argparse.ArgumentParser(description="Make the files of a release.")
    parser.add_argument("--version", required=True)
    parser.add_argument("--out", type=Path, required=True)
    parser.add_argument("--page", type=Path, required=True, help="the page in one file")
    parser.add_argument("--site", type=Path, required=True, help="the page's folder")
    parser.add_argument("--addresses", type=Path, required=True,
                        help="the build's generated/addresses.json")
    parser.add_argument("packages", type=Path, nargs="+")
    try:
        make_dist(parser.parse_args())
    except DistError as error:
        print(f"make dist: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
