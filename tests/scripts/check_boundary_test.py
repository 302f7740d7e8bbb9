"""The layer check: an include that points up a layer or sideways (relative, through a
macro, in any kind of source file), a namespace of an upper layer opened to call into it (on
its own or nested), a platform folder using one above it or a host, a program folder reaching
past the platform's service headers, a tool or a benchmark reaching where it may not, SDL or
the browser outside its host (also in a folder whose name merely starts like it), or an
operating system's header outside the per-system files (in the tools and benchmarks too)
makes it fail with the offending line named; so does an object that uses a symbol of an upper
layer; a tree that keeps to the layers passes."""
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

SOURCE_ROOT = pathlib.Path(__file__).resolve().parents[2]
CHECKER = SOURCE_ROOT / "scripts" / "check_boundary.py"

# A tree that keeps to the layers: each file includes its own folder or one below it.
CLEAN_TREE = {
    "platform/machine.h": '#include <cstdint>\n#include "platform/host.h"\n',
    "platform/sdl/window.cpp": '#include <SDL2/SDL.h>\n#include "platform/machine.h"\n',
    "platform/web/page.cpp": '#include <emscripten.h>\n#include "platform/machine.h"\n',
    "state/program_state.h": '#include "platform/keyboard/key_string.h"\n',
    "glyphs/draw.cpp": '#include "platform/vga/vga_adapter.h"\n#include "state/program_state.h"\n',
    "editor/editor_mode.cpp": '#include "glyphs/draw.h"\n#include "platform/services.h"\n',
    "help/help_screen.cpp": '#include "state/program_state.h"\n',
    "automaton/main_loop.cpp": '#include "editor/editor_mode.h"\n#include "help/help_screen.h"\n',
    "tests/editor/anything_test.cpp": '#include "automaton/main_loop.h"\n',
    # The operating systems' own headers in the files the build picks for each system.
    "platform/system/files_posix.cpp": "#include <unistd.h>\n#include <sys/stat.h>\n",
    "platform/system/files_windows.cpp": "#include <windows.h>\n#include <io.h>\n",
    "platform/sdl/x_errors_x11.cpp": "#include <X11/Xlib.h>\n",
    "platform/image/png_file.cpp": "#include <png.h>\n#include <cstdio>\n",
    # The window's parts without SDL, and the host that uses them in nested namespaces.
    "platform/window/window_picture.cpp": '#include "platform/vga/vga_adapter.h"\n',
    "platform/sdl/sdl_host.cpp": '#include "platform/window/window_picture.h"\n'
                                 "namespace platform {\nnamespace sdl {\nnamespace {\n}\n}\n}\n",
    "platform/vga/palette.cpp": "namespace platform {\nnamespace { namespace sdl { } }\n}\n"
                                "namespace sdl {\n}\n",
    # A tool on the platform below the hosts, with its system's own file; the benchmarks on
    # anything but a host, and the plain SDL program they are measured against.
    "tools/mkfont/code_page_posix.cpp": '#include <iconv.h>\n#include "platform/version.h"\n',
    "tools/icon/main.cpp": '#include "platform/image/png_file.h"\n#include "tools/icon/icon.h"\n',
    "bench/main_loop_bench.cpp": "#include <benchmark/benchmark.h>\n"
                                 '#include "automaton/main_loop.h"\n'
                                 '#include "platform/window/window_picture.h"\n',
    "bench/window_floor.cpp": "#include <SDL.h>\n",
}


def run_checker(root):
    return subprocess.run([sys.executable, str(CHECKER), str(root)], capture_output=True,
                          text=True, check=False)


class CheckBoundaryTest(unittest.TestCase):
    def check_tree(self, planted):
        with tempfile.TemporaryDirectory() as folder:
            root = pathlib.Path(folder)
            for name, text in {**CLEAN_TREE, **planted}.items():
                (root / name).parent.mkdir(parents=True, exist_ok=True)
                (root / name).write_text(text)
            return run_checker(root)

    def test_a_tree_that_keeps_to_the_layers_passes(self):
        result = self.check_tree({})
        self.assertEqual((result.returncode, result.stdout), (0, ""))

    def test_an_include_across_a_boundary_fails_naming_its_line(self):
        cases = [
            ("glyphs/draw.cpp", '#include "editor/editor_mode.h"', "up a layer"),
            ("state/program_state.h", '#include "automaton/main_loop.h"', "up to the top"),
            ("editor/editor_mode.cpp", '#include "help/help_screen.h"', "sideways"),
            ("platform/headless/dump.cpp", '#include "state/program_state.h"', "host to program"),
            ("glyphs/draw.cpp", "#include <SDL2/SDL.h>", "SDL outside its host"),
            ("help/help_screen.cpp", '#include "platform/machine.h"', "the machine itself"),
            ("editor/editor_mode.cpp", '#include "platform/vga/vga_adapter.h"', "the adapter"),
            ("platform/machine.cpp", "#include <emscripten.h>", "the browser outside its host"),
            ("glyphs/draw.cpp", '#include "../editor/editor_mode.h"', "up a layer, relative"),
            ("editor/sub/part.cpp", '#include "../../automaton/main_loop.h"', "two folders up"),
            ("glyphs/blit.inl", '#include "editor/editor_mode.h"', "from an .inl file"),
            ("state/cells.hpp", '#include "glyphs/draw.h"', "from a .hpp file"),
            ("glyphs/draw.cpp", '#define UP "editor/editor_mode.h"\n#include UP',
             "through a macro"),
            ("glyphs/draw.cpp", "#include SOMEWHERE", "through a macro not defined here"),
            ("glyphs/draw.cpp", "namespace editor { void run_editor_mode(); }", "declared up"),
            ("state/cells.cpp", "namespace automaton::detail { int f(); }", "declared up, nested"),
            ("platform/files/font.cpp", '#include "platform/machine.h"', "up the platform"),
            ("platform/vga/adapter.cpp", '#include "platform/record/gif.h"', "up the platform"),
            ("platform/live/core.cpp", '#include "platform/sdl/sdl_host.h"', "a host below it"),
            ("platform/host.h", '#include "platform/web/page_host.h"', "a host from the top"),
            ("platform/web/page.cpp", '#include "platform/headless/script.h"', "another host"),
            ("platform/live/core.cpp", "namespace platform::sdl { void f(); }", "a host's call"),
            ("platform/odd/thing.cpp", '#include "platform/host.h"', "a folder out of order"),
            ("platform/files/whole_file.cpp", "#include <unistd.h>", "POSIX in shared code"),
            ("platform/sdl/main.cpp", "#include <windows.h>", "Windows in a host"),
            ("platform/sdl/x_errors.cpp", "#include <X11/Xlib.h>", "X11 for every system"),
            ("glyphs/draw.cpp", "#include <sys/mman.h>", "a system header in the program"),
            ("platform/system/files_posix.h", "#include <fcntl.h>", "in the header all share"),
            ("platform/system/local_time_posix.cpp", '#include "platform/system/folders.h"',
             "the folders' files above the rest"),
            ("platform/sdlx/window.cpp", "#include <SDL.h>", "SDL beside its host's folder"),
            ("platform/webview/page.cpp", "#include <emscripten.h>", "the browser beside it"),
            ("platform/window/window_picture.cpp", "#include <SDL.h>",
             "SDL in the window's parts"),
            ("platform/window/window_picture.cpp", '#include "platform/sdl/sdl_keys.h"',
             "the window's parts using their host"),
            ("platform/live/core.cpp", "namespace platform {\nnamespace sdl { void f(); }",
             "a host's call, in nested namespaces"),
            ("glyphs/draw.cpp", "namespace state {\n}\nnamespace automaton::inline v1 {",
             "declared up, after a namespace closed"),
            ("state/cells.cpp", "/* namespace x { */ namespace help {",
             "declared up, after a comment"),
            ("tools/mkfont/code_page.cpp", "#include <iconv.h>",
             "iconv outside a tool's system file"),
            ("bench/draw_bench.cpp", "#include <sys/mman.h>", "a system header in a benchmark"),
            ("bench/draw_bench.cpp", "#include <SDL.h>", "SDL in a benchmark other than the floor"),
            ("tools/icon/main.cpp", '#include "state/program_state.h"', "a tool using the program"),
            ("tools/icon/main.cpp", '#include "platform/headless/script.h"', "a tool using a host"),
            ("tools/icon/main.cpp", '#include "tools/mkfont/refusal.h"', "a tool using another"),
            ("bench/main_loop_bench.cpp", '#include "platform/sdl/sdl_host.h"', "a host measured"),
            ("platform/machine.cpp", '#include "tools/icon/icon.h"', "the platform using a tool"),
            ("automaton/main_loop.cpp", '#include "bench/bench_machine.h"',
             "the program using a benchmark"),
        ]
        for name, include, what in cases:
            with self.subTest(what):
                planted = CLEAN_TREE.get(name, "") + f"#include <vector>\n{include}\n"
                result = self.check_tree({name: planted})
                self.assertEqual(result.returncode, 1)
                line = planted.count("\n")
                self.assertEqual(result.stdout.splitlines()[0].split(": ")[0], f"{name}:{line}")

    def test_an_object_using_a_symbol_of_an_upper_layer_fails(self):
        compiler = shutil.which("g++")
        if compiler is None:
            self.skipTest("no g++ to build the objects")
        sources = {
            # Declared where the sources show nothing of the layer it belongs to.
            "editor/editor_mode.cpp": "int run_editor_mode() { return 1; }",
            "glyphs/draw.cpp": "int run_editor_mode();\nint draw() { return run_editor_mode(); }",
            "state/cells.cpp": "int cells() { return 2; }",
            "help/help_screen.cpp": "int cells();\nint help() { return cells(); }",
        }
        with tempfile.TemporaryDirectory() as folder:
            build = pathlib.Path(folder)
            for name, text in sources.items():
                source = build / "src" / name
                source.parent.mkdir(parents=True, exist_ok=True)
                source.write_text(text + "\n")
                obj = build / "CMakeFiles" / "core.dir" / (name + ".o")
                obj.parent.mkdir(parents=True, exist_ok=True)
                subprocess.run([compiler, "-c", str(source), "-o", str(obj)], check=True)
            result = subprocess.run([sys.executable, str(CHECKER), str(build / "src"), str(build)],
                                    capture_output=True, text=True, check=False)
        self.assertEqual(result.returncode, 1)
        self.assertEqual(len(result.stdout.splitlines()), 1, result.stdout)
        self.assertTrue(result.stdout.startswith(
            "glyphs/draw.cpp: uses run_editor_mode() of editor/editor_mode.cpp"),
            result.stdout)

    def test_this_source_tree_passes(self):
        result = run_checker(SOURCE_ROOT)
        self.assertEqual((result.returncode, result.stdout), (0, ""))


if __name__ == "__main__":
    unittest.main()
