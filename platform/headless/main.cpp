/*
 * Sets up standard output and the console, takes the arguments as UTF-8 and passes them to the
 * headless runner, whose result becomes the exit status.
 */
#include <string>
#include <vector>

#include "platform/headless/headless_host.h"
#include "platform/system/console.h"

int main(int argc, char** argv) {
    platform::system::raw_standard_output();
    platform::system::utf8_console();
    std::vector<std::string> arguments = platform::system::utf8_arguments(argc, argv);
    std::vector<char*> words = platform::system::argument_pointers(arguments);
    return platform::headless::run_headless(static_cast<int>(arguments.size()), words.data());
}
