#include "platform/headless/headless_runner.h"

#include <fstream>
#include <iostream>
#include <string>

#include "platform/headless/headless_host.h"
#include "platform/program.h"

namespace platform::headless {
namespace {

constexpr int script_error_status = 2;

int script_error(const std::string& message) {
    std::cerr << "trelunax-headless: " << message << "\n";
    return script_error_status;
}

}  // namespace

int run_headless(int argc, char** argv) {
    if (argc > 2) return script_error("usage: trelunax-headless [SCRIPT]");
    const std::string name = argc == 2 ? argv[1] : "-";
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
    const std::int32_t clock_cs = script.clock_cs;
    HeadlessHost host(std::move(script), std::cout);
    const int status = run_program({host, clock_cs});
    std::cout.flush();
    return status;
}

}  // namespace platform::headless
