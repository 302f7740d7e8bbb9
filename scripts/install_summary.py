#!/usr/bin/env python3
"""After make install: where the programs and the font went, from CMake's list of the files
it installed, and how to start the program when its folder is not on PATH.

Usage: install_summary.py INSTALL_MANIFEST
"""
import os
import sys
from pathlib import PurePosixPath

PROGRAMS = ("trelunax", "trelunax-headless", "trelunax-mkfont")
FONT = "fonty/kamenic8.fon"


def summary(installed, path_variable):
    files = [PurePosixPath(line) for line in installed if line.strip()]
    programs = [f for f in files if f.name in PROGRAMS]
    fonts = [f for f in files if f.as_posix().endswith("/" + FONT)]
    lines = []
    folders = sorted({str(p.parent) for p in programs})
    for folder in folders:
        names = ", ".join(sorted(p.name for p in programs if str(p.parent) == folder))
        lines.append(f"make install: {names} in {folder}")
    for font in fonts:
        lines.append(f"make install: the font in {font.parent.parent}, read by the installed "
                     f"trelunax where the working folder has no fonty folder")
    on_path = {os.path.normpath(p) for p in path_variable.split(os.pathsep) if p}
    for folder in folders:
        if os.path.normpath(folder) not in on_path:
            lines.append(f"make install: {folder} is not on PATH; start "
                         f"{PurePosixPath(folder) / 'trelunax'}, or add the folder to PATH")
    return lines


def main():
    with open(sys.argv[1]) as manifest:
        installed = manifest.read().splitlines()
    for line in summary(installed, os.environ.get("PATH", "")):
        print(line)
    return 0


if __name__ == "__main__":
    sys.exit(main())
