/*
 * Turns the command line into one run of the program. The arguments are checked first, then the
 * whole script is parsed from a file or standard input, and only after that is the host built and
 * the program started. A usage or script error therefore ends with status 2 before the program has
 * run at all. Help and version text goes to standard output, while complaints go to standard
 * error, apart from the events the host is given standard output for.
 */
#include "platform/headless/headless_runner.h"

#include <fstream>
#include <iostream>
#include <string>

#include "platform/headless/headless_host.h"
#include "platform/program.h"
#include "platform/version.h"

namespace platform::headless {
namespace {

constexpr int script_error_status = 2;

constexpr const char* usage_text =
    "Usage: trelunax-headless [SCRIPT]\n"
    "       trelunax-headless --help | --version\n"
    "\n"
    "Runs TRELUNAX with no window, no sound and a virtual clock, driven by the script in\n"
    "SCRIPT (standard input when it is absent or -): keys, PNG shots and JSON state dumps\n"
    "at given virtual times or growth steps. Prints what happens as JSON lines. The font is\n"
    "read from fonty/kamenic8.fon below the working folder, as trelunax reads it.\n"
    "\n"
    "Exit status: the program's own (0 when it ends through the help screen), 124 when the\n"
    "script's stop time came first, 3 when a shot or dump could not be written, 2 for a\n"
    "script that cannot be read or parsed.\n";

int script_error(const std::string& message) {
    std::cerr << "trelunax-headless: " << message << "\n";
    return script_error_status;
}

// A lone "-" is no option, because it stands for standard input.
bool is_option(const std::string& argument) {
    return argument.size() > 1 && argument[0] == '-';
}

}  // namespace

int run_headless(int argc, char** argv) {
    const std::string name = argc >= 2 ? argv[1] : "-";
    // Help and version are answered before the arguments are counted, so extra arguments after
    // them do no harm.
    if (name == "--help" || name == "-h") {
        std::cout << usage_text;
        return 0;
    }
    if (name == "--version") {
        std::cout << "trelunax-headless " << program_version << "\n";
        return 0;
    }
    if (argc > 2 || is_option(name)) {
        if (is_option(name)) std::cerr << "trelunax-headless: unknown option " << name << "\n";
        std::cerr << usage_text;
        return script_error_status;
    }
    Script script;
    try {
        if (name == "-") {
            script = parse_script(std::cin);
        } else {
            std::ifstream in(name);
            if (!in) return script_error("cannot read script " + name);
            script = parse_script(in);
        }
    } catch (const ScriptError& error) {
        if (error.line() == 0) return script_error(name + ": " + error.what());
        return script_error(name + ": line " + std::to_string(error.line()) + ": " + error.what());
    }
    std::ios::sync_with_stdio(false);
    // Taken out before the script moves into the host, because run_program needs the clock as
    // well.
    const std::int32_t clock_cs = script.clock_cs;
    HeadlessHost host(std::move(script), std::cout);
    const int status = run_program({host, clock_cs});
    std::cout.flush();
    return status;
}

}  // namespace platform::headless
