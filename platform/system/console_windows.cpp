// windows.h first: the other Windows headers need its types.
// clang-format off
#include <windows.h>
// clang-format on
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>

#include "platform/system/console.h"

namespace platform::system {
namespace {

std::string utf8_of(const wchar_t* wide) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) return {};
    std::string text(static_cast<std::size_t>(size - 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), size, nullptr, nullptr);
    return text;
}

bool has_handle(DWORD which) {
    const HANDLE handle = GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

}  // namespace

// The narrow arguments are in the ANSI code page, which cannot hold every name: the wide
// command line is the one to read.
std::vector<std::string> utf8_arguments(int argc, char** argv) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) return std::vector<std::string>(argv, argv + argc);
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i) arguments.push_back(utf8_of(wide[i]));
    LocalFree(wide);
    return arguments;
}

// In text mode every line end would gain a CR.
void raw_standard_output() {
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

// A window program's streams go nowhere unless redirected; when it was started from a
// console, its messages belong there.
void reach_parent_console() {
    const bool output = has_handle(STD_OUTPUT_HANDLE);
    const bool error = has_handle(STD_ERROR_HANDLE);
    if (output && error) return;
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
    if (!output) std::freopen("CONOUT$", "w", stdout);
    if (!error) std::freopen("CONOUT$", "w", stderr);
}

void utf8_console() {
    static const UINT before = GetConsoleOutputCP();
    if (before == 0 || before == CP_UTF8) return;  // no console, or one that reads UTF-8
    if (SetConsoleOutputCP(CP_UTF8)) std::atexit([] { SetConsoleOutputCP(before); });
}

// A window program's standard error is whatever descriptor it was opened on, reaching the
// console, or none.
int mute_standard_error() {
    const int descriptor = _fileno(stderr);
    if (descriptor < 0) return -1;
    const int saved = _dup(descriptor);
    std::fflush(stderr);
    const int null_device = _open("NUL", _O_WRONLY);
    if (null_device < 0) return saved;
    _dup2(null_device, descriptor);
    _close(null_device);
    return saved;
}

void restore_standard_error(int saved) {
    if (saved < 0) return;
    std::fflush(stderr);
    _dup2(saved, _fileno(stderr));
    _close(saved);
}

}  // namespace platform::system
