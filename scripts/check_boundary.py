#!/usr/bin/env python3
"""Fails when an include crosses a boundary of the program's layers.

The folders form layers, each including only those below it:
    platform  <  state  <  glyphs  <  editor, help  <  automaton
Of the platform, the program's folders see only the headers listed in PROGRAM_MAY_INCLUDE
(and the glyph blitter the adapter's). SDL is included nowhere but in platform/sdl,
the browser's headers nowhere but in platform/web. An operating system's own headers (POSIX,
Windows, X11, iconv...) appear only in the per-system files, NAME_posix.cpp, NAME_linux.cpp,
NAME_windows.cpp and NAME_x11.cpp, which the build picks for the system: of what is not
the program's own, everything else includes only the C and C++ standard libraries and the
libraries every system builds (SDL, libpng, giflib, zlib, the browser's).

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
PER_SYSTEM_FILE = re.compile(r".+_(posix|linux|windows|x11)\.cpp")
STANDARD_HEADERS = set("""
    algorithm any array atomic barrier bit bitset charconv chrono codecvt compare complex
    concepts condition_variable coroutine deque exception execution filesystem format
    forward_list fstream functional future initializer_list iomanip ios iosfwd iostream
    istream iterator latch limits list locale map memory memory_resource mutex new numbers
    numeric optional ostream queue random ranges ratio regex scoped_allocator semaphore set
    shared_mutex source_location span sstream stack stdexcept stop_token streambuf string
    string_view syncstream system_error thread tuple type_traits typeindex typeinfo
    unordered_map unordered_set utility valarray variant vector version
    cassert cctype cerrno cfenv cfloat cinttypes climits clocale cmath csetjmp csignal
    cstdarg cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype
    assert.h ctype.h errno.h float.h inttypes.h limits.h locale.h math.h setjmp.h signal.h
    stdarg.h stddef.h stdint.h stdio.h stdlib.h string.h time.h uchar.h wchar.h wctype.h
""".split())
# Built for every system from the same sources; getopt_long is in every system's C library
# the program is built with (glibc, mingw-w64, the browser's, the BSDs').
PORTABLE_LIBRARY = re.compile(r"(SDL2?/)?SDL(_[a-z_]+)?\.h|png\.h|gif_lib\.h|zlib\.h|getopt\.h"
                              r"|emscripten(/[a-z_]+)?\.h")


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


def system_header_problem(file_name, line):
    """Why this include of an operating system's own header is out of place, or None."""
    match = re.match(r'^\s*#\s*include\s*<([^>]+)>', line)
    if not match or PER_SYSTEM_FILE.fullmatch(file_name):
        return None
    included = match.group(1)
    if included in STANDARD_HEADERS or PORTABLE_LIBRARY.fullmatch(included):
        return None
    return "a system header outside the per-system files (NAME_posix.cpp, NAME_windows.cpp...)"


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
            why = include_problem(folder, match.group(1)) or system_header_problem(path.name, line)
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
