#!/usr/bin/env python3
"""Before a release is made of a tag: the tag must be vVERSION of the version in
CMakeLists.txt, and the CHANGELOG must have a section for that version.

Usage: release_tag_check.py TAG [SOURCE_FOLDER]
Prints the version and exits 0, or says in one line what is wrong and exits 1.
"""
import re
import sys
from pathlib import Path

from dist import CHANGELOG, DistError, release_notes

VERSION_LINE = re.compile(r"^project\(trelunax VERSION ([0-9]+\.[0-9]+\.[0-9]+)[ )]", re.M)


def checked_version(tag, source):
    found = VERSION_LINE.search((source / "CMakeLists.txt").read_text())
    if not found:
        raise DistError("CMakeLists.txt names no version of the project")
    version = found.group(1)
    if tag != f"v{version}":
        raise DistError(f"the tag {tag} is not v{version}, the version in CMakeLists.txt")
    changelog = source / CHANGELOG
    release_notes(changelog.read_text() if changelog.exists() else "", version)
    return version


def main():
    if len(sys.argv) not in (2, 3):
        print("usage: release_tag_check.py TAG [SOURCE_FOLDER]", file=sys.stderr)
        return 2
    source = Path(sys.argv[2]) if len(sys.argv) == 3 else Path(__file__).resolve().parent.parent
    try:
        print(checked_version(sys.argv[1], source))
    except DistError as error:
        print(f"release: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
