#!/usr/bin/env python3
"""Fails when a file reaches across a boundary of the program's layers.

The folders form layers, each using only those below it:
    platform  <  state  <  glyphs  <  editor, help  <  automaton
and the platform's own folders (with the files at its top) have an order of their own,
PLATFORM_ORDER, the hosts at its top, none of them seeing another. Of the platform, the
program's folders see only the headers listed in PROGRAM_MAY_INCLUDE (and the glyph blitter
the adapter's). The tools (tools/NAME) each see their own folder and the platform below the
hosts; the benchmarks (bench/) see every layer and the hosts' parts but no host; no layer
sees either. SDL is included nowhere but in platform/sdl (and the plain SDL program the
window's figures are measured against), the browser's headers nowhere but in platform/web.
An operating system's own headers (POSIX, Windows, X11, iconv...) appear only in the
per-system files, NAME_posix.cpp, NAME_linux.cpp, NAME_windows.cpp and NAME_x11.cpp, which
the build picks for the system: of what is not the program's own,
everything else includes only the C and C++ standard libraries and the libraries every
system builds (SDL, libpng, giflib, zlib, the browser's).

In the sources it checks every include (quoted or angled, relative ones resolved, one named
through a macro followed to its definition) and every namespace a file opens, nested ones
with those around them: a function declared in a namespace above the file's own is a call up
a layer without an include. Given
build folders, it also checks the built objects with nm: an object of a layer folder may use
only symbols defined in its own folder and the ones below it.

Usage: check_boundary.py [ROOT [BUILD...]]   (the source tree, this checkout when left out)
Prints one line for each crossing and exits 1 if there is any.
"""
import pathlib
import posixpath
import re
import subprocess
import sys

LAYERS = {"platform": 0, "state": 1, "glyphs": 2, "editor": 3, "help": 3, "automaton": 4}
# The platform's folders and top files, lowest first; a unit sees its own and lower ranks.
# A folder's files of one name (the per-system files with their header) may stand apart.
PLATFORM_ORDER = [
    {"vga", "keyboard", "command", "system", "machine_time.h", "failure.h", "failure.cpp",
     "services.h", "version.h", "install_layout.h", "wall_clock.h", "wall_clock.cpp"},
    {"files", "tape"},
    {"image", "host.h", "program.h", "program_view.h", "system/folders"},
    {"record", "machine.h", "machine.cpp"},
    {"services"},
    {"live"},
    {"window"},
    {"headless", "sdl", "web"},
]
PLATFORM_RANK = {unit: rank for rank, units in enumerate(PLATFORM_ORDER) for unit in units}
HOSTS = PLATFORM_ORDER[-1]
PROGRAM_MAY_INCLUDE = {
    "platform/services.h",
    "platform/keyboard/key_string.h",
    "platform/failure.h",
    # The program's side of the hosts: its entry and end, and the view it hands them.
    "platform/program.h",
    "platform/program_view.h",
}
# Outside the layers, checked as well: what the build makes the data with, and the figures.
TOOLS, BENCH = "tools", "bench"
SDL_FOLDER, BROWSER_FOLDER = "platform/sdl", "platform/web"
SDL_MAY_ALSO_BE_IN = {"bench/window_floor.cpp"}
FOLDER_MAY_ALSO_INCLUDE = {"glyphs": re.compile(r"platform/vga/[a-z_]+\.h")}
# Declared in the platform for the hosts, defined by the program: its entry.
PROGRAM_DEFINES_FOR_PLATFORM = {"platform::run_program(platform::RunConfig const&)"}
INCLUDE = re.compile(r'^\s*#\s*include\s*(?:[<"]([^>"]+)[>"]|([A-Za-z_]\w*))')
DEFINE = re.compile(r'^\s*#\s*define\s+([A-Za-z_]\w*)\s+[<"]([^>"]+)[>"]')
# What opens or closes a scope, comments and literals skipped: a namespace with its names
# (inline ones too), an unnamed one, or a brace.
SCOPE = re.compile(r"""//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|'(?:\\.|[^'\\\n])*'"""
                   r"|\bnamespace\s+((?:inline\s+)?[A-Za-z_]\w*(?:\s*::\s*(?:inline\s+)?"
                   r"[A-Za-z_]\w*)*)\s*\{|\bnamespace\s*\{|([{}])", re.S)
SOURCE_SUFFIXES = {".h", ".hh", ".hpp", ".hxx", ".inl", ".ipp", ".tcc", ".cpp", ".cc", ".cxx"}
PER_SYSTEM_FILE = re.compile(r"(.+)_(posix|linux|windows|x11)\.cpp")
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
                              r"|emscripten(/[a-z_]+)?\.h|benchmark/benchmark\.h")
OBJECT_DIR = re.compile(r"^(?:(.*)/)?CMakeFiles/[^/]+\.dir/(.+)\.o$")


def unit_of(path):
    """The layer of a tree path and, in the platform, its unit; None outside the layers."""
    parts = path.split("/")
    if parts[0] == TOOLS:
        return TOOLS, parts[1] if len(parts) > 2 else None
    if parts[0] == BENCH:
        return BENCH, None
    if parts[0] not in LAYERS:
        return None
    if parts[0] != "platform" or len(parts) < 2:
        return parts[0], None
    name = parts[1]
    if len(parts) == 2 and name.endswith(".in"):
        name = name[: -len(".in")]
    if len(parts) == 3:
        stem = posixpath.splitext(parts[2])[0]
        system = PER_SYSTEM_FILE.fullmatch(parts[2])
        apart = f"{name}/{system.group(1) if system else stem}"
        if apart in PLATFORM_RANK:
            return "platform", apart
    return "platform", name


def platform_problem(own, target):
    """Why platform unit `own` may not use unit `target`, or None."""
    if own == target:
        return None
    for unit in (own, target):
        if unit not in PLATFORM_RANK:
            return f"platform/{unit} has no place in the platform's order"
    if target in HOSTS:
        return f"platform/{own} may not use the host platform/{target}"
    if PLATFORM_RANK[target] > PLATFORM_RANK[own]:
        return f"platform/{own} may not use platform/{target}, which is above it"
    return None


def layer_problem(own_path, target_path, headers=True):
    """Why a file at own_path may not use what lies at target_path, or None; with headers,
    a program folder sees only the platform's headers made for it."""
    own, target = unit_of(own_path), unit_of(target_path)
    if own is None or target is None:
        return None
    (own_layer, own_unit), (target_layer, target_unit) = own, target
    if target_layer in (TOOLS, BENCH):
        if own == target or own_layer == target_layer == BENCH:
            return None
        return f"{own_path.split('/')[0]} may not use {target_layer}/, which nothing is built on"
    if own_layer == TOOLS:
        if target_layer != "platform" or target_unit in HOSTS or target_unit == "window":
            return "a tool may use only the platform below its hosts"
        return None
    if own_layer == BENCH:
        if target_layer == "platform" and target_unit in HOSTS:
            return f"the benchmarks measure the hosts' parts, not the host platform/{target_unit}"
        return None
    if own_layer == "platform" and target_layer == "platform":
        return platform_problem(own_unit, target_unit)
    if own_layer == target_layer:
        return None
    if LAYERS[target_layer] >= LAYERS[own_layer]:
        return f"{own_layer} may not use {target_layer}, which is not below it"
    if headers and target_layer == "platform" and target_path not in PROGRAM_MAY_INCLUDE:
        also = FOLDER_MAY_ALSO_INCLUDE.get(own_layer)
        if not (also and also.fullmatch(target_path)):
            return f"{own_layer} may see only the platform's service headers"
    return None


def system_header_problem(path, included):
    """Why this angled include of an operating system's own header is out of place, or
    None."""
    if PER_SYSTEM_FILE.fullmatch(posixpath.basename(path)):
        return None
    if included in STANDARD_HEADERS or PORTABLE_LIBRARY.fullmatch(included):
        return None
    return "a system header outside the per-system files (NAME_posix.cpp, NAME_windows.cpp...)"


def within(folder, top):
    """Whether folder is top or one of its own folders (platform/sdlx is not)."""
    return folder == top or folder.startswith(top + "/")


def include_problem(path, included, root):
    """Why the file at `path` may not include `included`, or None when it may."""
    folder = posixpath.dirname(path)
    if (re.search(r"(^|/)SDL", included) and not within(folder, SDL_FOLDER)
            and path not in SDL_MAY_ALSO_BE_IN):
        return "SDL outside platform/sdl"
    if re.search(r"(^|/)emscripten", included) and not within(folder, BROWSER_FOLDER):
        return "the browser outside platform/web"
    beside = posixpath.normpath(posixpath.join(folder, included))
    if included.startswith(".") or ("/" not in included and (root / beside).exists()):
        target = beside
    else:
        target = included
    if target.startswith(".."):
        return "an include that leaves the tree"
    return layer_problem(path, target)


def namespace_problem(path, names):
    """Why a file at `path` may not declare into the namespace these names nest to, or
    None."""
    name, inner = names[0], names[1] if len(names) > 1 else None
    if name in LAYERS and name != "platform":
        return layer_problem(path, name + "/")
    if name == "platform" and inner in PLATFORM_RANK:
        return layer_problem(path, f"platform/{inner}/")
    return None


def namespace_problems(path, text):
    """(line, why) for each namespace the file opens that it may not declare into, counting
    the namespaces it is nested in. What an inline namespace holds is named with it and
    without it; what an unnamed one holds, by no other file."""
    found = []
    scopes = []  # for each open brace, the (name, inline) its namespace adds; [] for others
    for match in SCOPE.finditer(text):
        if match.group(0).startswith(("/", '"', "'")):
            continue
        if match.group(2) == "}":
            if scopes:
                scopes.pop()
            continue
        added = []
        if match.group(1) is not None:
            words = re.split(r"\s*::\s*", match.group(1))
            added = [(w.split()[-1], w.startswith("inline")) for w in words]
            if text[:match.start()].rstrip().endswith("inline"):
                added[0] = (added[0][0], True)
            nested = [entry for scope in scopes for entry in scope] + added
            for names in ([n for n, _ in nested], [n for n, inline in nested if not inline]):
                why = names and namespace_problem(path, names)
                if why:
                    found.append((text.count("\n", 0, match.start()) + 1, why))
                    break
        elif match.group(0) != "{":
            added = [("(unnamed)", False)]
        scopes.append(added)
    return found


def source_problems(root):
    found = []
    for file in sorted(root.rglob("*")):
        relative = file.relative_to(root).as_posix()
        if file.suffix not in SOURCE_SUFFIXES or unit_of(relative) is None or not file.is_file():
            continue
        text = file.read_text(errors="replace")
        lines = text.splitlines()
        macros = {m.group(1): m.group(2) for m in map(DEFINE.match, lines) if m}
        file_found = []
        for number, line in enumerate(lines, 1):
            include = INCLUDE.match(line)
            if not include:
                continue
            included = include.group(1) or macros.get(include.group(2))
            if included is None:
                why = f"an include through {include.group(2)}, which the check cannot follow"
            else:
                why = include_problem(relative, included, root)
                if why is None and "<" in line.split("include", 1)[1]:
                    why = system_header_problem(relative, included)
                line = included
            if why:
                file_found.append((number, line, why))
        for number, why in namespace_problems(relative, text):
            file_found.append((number, lines[number - 1], why))
        for number, line, why in sorted(file_found):
            found.append(f"{relative}:{number}: {line.strip()}: {why}")
    return found


def nm_symbols(obj, *options):
    out = subprocess.run(["nm", "-C", "--format=posix", *options, str(obj)],
                         capture_output=True, text=True, check=True).stdout
    symbols = []
    for line in out.splitlines():
        # NAME TYPE [VALUE [SIZE]]; a demangled name may hold spaces, the numbers are hex.
        match = re.match(r"^(.*?) ([A-Za-z])(?: [0-9a-f]+)*$", line.strip())
        if match:
            symbols.append((match.group(1), match.group(2)))
    return symbols


def layer_objects(root, build):
    """The objects built from the layers' sources, by the source path each comes from (an
    object left from a source since removed is none of them)."""
    objects = {}
    for obj in sorted(build.rglob("*.o")):
        match = OBJECT_DIR.match(obj.relative_to(build).as_posix())
        if not match:
            continue
        base = match.group(1) or ""
        source = posixpath.normpath(posixpath.join(base, match.group(2)))
        if unit_of(source) is not None and (root / source).is_file():
            objects[source] = obj
    return objects


def symbol_problems(root, build):
    objects = layer_objects(root, build)
    owners = {}  # symbol -> the sources whose objects define it outright
    for source, obj in objects.items():
        for name, kind in nm_symbols(obj, "--defined-only"):
            if kind in "TDRB":
                owners.setdefault(name, set()).add(source)
    found = []
    for source, obj in objects.items():
        for name, kind in nm_symbols(obj, "--undefined-only"):
            if name in PROGRAM_DEFINES_FOR_PLATFORM:
                continue
            for owner in sorted(owners.get(name, ())):
                why = layer_problem(source, owner, headers=False)
                if why:
                    found.append(f"{source}: uses {name} of {owner}: {why}")
    return found


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".")
    found = source_problems(root)
    for build in sys.argv[2:]:
        found += symbol_problems(root, pathlib.Path(build))
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
