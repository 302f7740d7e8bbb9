#!/usr/bin/env python3
"""Fails when an include crosses a boundary of the program's layers.

The folders form layers, each including only those below it:
    platform  <  state  <  glyphs  <  editor, help  <  automaton
Of the platform, the program's folders see only the headers listed in PROGRAM_MAY_INCLUDE
(and the glyph blitter the adapter's). SDL is included nowhere but in platform/sdl,
the browser's headers nowhere but in platform/web.

Usage: check_boundary.py [ROOT]   (the source tree; this checkout when left out)
Prints one line for each include that crosses a boundary and exits 1 if there is any.
"""
import pathlib
import re
import sys

LAYERS = {"platform": 0, "state": 1, "glyphs": 2, "editor": 3, "help": 3, "automaton": 4}
PROGRAM_MAY_INCLUDE = {
    "platform/services.h",
    "platform/keyboard/key_string.h",
    "platform/failure.h",
    # The program's side of the hosts: its entry and end, and the view it hands them.
    "platform/program.h",
    "platform/program_view.h",
}
FOLDER_MAY_ALSO_INCLUDE = {"glyphs": re.compile(r"platform/vga/[a-z_]+\.h")}
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')
SOURCE_SUFFIXES = {".h", ".cpp"}


def include_problem(folder, included):
    """Why a file in `folder` may not include `included`, or None when it may."""
    if re.search(r"(^|/)SDL", included) and not folder.startswith("platform/sdl"):
        return "SDL outside platform/sdl"
    if re.search(r"(^|/)emscripten", included) and not folder.startswith("platform/web"):
        return "the browser outside platform/web"
    top = included.split("/", 1)[0]
    if "/" not in included or top not in LAYERS:
        return None  # a system or library header
    own = folder.split("/", 1)[0]
    if top == own:
        return None
    if LAYERS[top] >= LAYERS[own]:
        return f"{own} may not include {top}, which is not below it"
    if top == "platform" and included not in PROGRAM_MAY_INCLUDE:
        also = FOLDER_MAY_ALSO_INCLUDE.get(own)
        if not (also and also.fullmatch(included)):
            return f"{own} may see only the platform's service headers"
    return None


def problems(root):
    found = []
    for path in sorted(root.rglob("*")):
        relative = path.relative_to(root)
        if path.suffix not in SOURCE_SUFFIXES or relative.parts[0] not in LAYERS:
            continue
        folder = relative.parent.as_posix()
        for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            why = include_problem(folder, match.group(1))
            if why:
                found.append(f"{relative.as_posix()}:{number}: {match.group(1)}: {why}")
    return found


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".")
    found = problems(root)
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
