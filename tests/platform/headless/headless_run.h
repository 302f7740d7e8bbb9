#pragma once
// Running the headless program as a user would: in a folder, with a script, its events and
// standard error kept.
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/font_fixture.h"

namespace headless_tests {

struct Outcome {
    int status;  // -1 when it did not exit
    std::vector<std::string> events;
    std::string errors;
};

std::string read_text(const std::filesystem::path& file);
std::vector<std::string> lines_of(const std::string& text);

enum class ScriptGiven { on_standard_input, as_file_name };

// Runs the headless program in the folder with the script on standard input, or named, after
// the options; its standard output goes where `output` (a shell redirection) sends it, and
// is read back from events.txt.
Outcome run_headless(const testing_support::TempFolder& folder, const std::string& script,
                     ScriptGiven given = ScriptGiven::on_standard_input,
                     const std::string& options = "", const std::string& output = "> events.txt");

// The program started in the folder on the script, its events going to events.txt, and not
// waited for: its process id.
int start_headless(const testing_support::TempFolder& folder, const std::string& script);
// Its status as waitpid gives it.
int wait_for(int process);

// The names in the folder, sorted, none below it.
std::vector<std::string> names_in(const std::filesystem::path& folder);

}  // namespace headless_tests
