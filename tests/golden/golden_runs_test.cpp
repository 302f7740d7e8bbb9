// Golden runs: every NAME.script in this folder runs in trelunax-headless, in a fresh folder
// holding the fixture font, and everything it writes (the events on standard output as
// events.jsonl, its shots and dumps, its exit status as status) must equal, byte for byte,
// the files kept in the folder NAME. With TRELUNAX_REBASELINE set, the kept files are
// replaced by what the run wrote instead (scripts/rebaseline_goldens.sh).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/font_fixture.h"
#include "tests/support/headless_command.h"

namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

const fs::path golden_folder = TRELUNAX_GOLDEN_FOLDER;
constexpr const char* headless_program = TRELUNAX_HEADLESS_PROGRAM;
constexpr const char* rebaseline_variable = "TRELUNAX_REBASELINE";
constexpr const char* events_file = "events.jsonl";
constexpr const char* status_file = "status";
// Kept beside the run's own files but not compared: the font put there, the error output.
constexpr const char* font_folder = "fonty";
constexpr const char* errors_file = "stderr.txt";

// A script wave.script gives the name wave, which then serves as test name, script name and kept
// folder. Directory order is unspecified, so the names are sorted to keep the order of tests
// stable.
std::vector<std::string> script_names() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(golden_folder))
        if (entry.path().extension() == ".script") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A file that cannot be opened reads as an empty string, the same as an empty file. Binary mode
// keeps the bytes as they are.
std::string contents_of(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every regular file below the folder, by its path relative to it.
Files files_below(const fs::path& folder, const std::vector<std::string>& left_out) {
    Files files;
    // A script without kept files gives an empty map here, which the test reports with its own
    // message.
    if (!fs::exists(folder)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        const std::string name = fs::relative(entry.path(), folder).generic_string();
        // Only the first path component is compared with left_out: fonty/kamenic8.fon is dropped
        // through fonty, and a top-level stderr.txt through its own name, since without a slash
        // substr returns the whole name. A stderr.txt inside another folder would stay.
        const std::string top = name.substr(0, name.find('/'));
        if (std::find(left_out.begin(), left_out.end(), top) != left_out.end()) continue;
        files[name] = contents_of(entry.path());
    }
    return files;
}

// The files are compared; the errors are only shown when the test fails.
struct RunOutput {
    Files files;
    std::string errors;
};

RunOutput run_script(const std::string& name) {
    // Everything needed is read into memory before the function returns, because this folder lasts
    // no longer than the call.
    const testing_support::TempFolder work;
    work.write_file(fs::path(font_folder) / "kamenic8.fon", testing_support::patterned_font());
    using testing_support::shell_quoted;
    // The script path is resolved after the cd, so golden_folder has to be absolute. The
    // redirections belong to the program, not to the cd, and land in the work folder. The shell
    // creates events.jsonl even if nothing is printed.
    const std::string command = "cd " + shell_quoted(work.path()) + " && " +
                                testing_support::headless_command(headless_program) + " " +
                                shell_quoted(golden_folder / (name + ".script")) + " > " +
                                events_file + " 2> " + errors_file;
    const int wait_status = std::system(command.c_str());
    RunOutput run;
    run.files = files_below(work.path(), {font_folder, errors_file});
    // Added after the scan, so it replaces any file called status that the run wrote. An exit with
    // 3 is stored as "3" and a newline; otherwise the whole wait status follows the word signal.
    run.files[status_file] = (WIFEXITED(wait_status) ? std::to_string(WEXITSTATUS(wait_status))
                                                     : "signal " + std::to_string(wait_status)) +
                             "\n";
    run.errors = contents_of(work.path() / errors_file);
    return run;
}

// Compares up to the end of the shorter string: for "abc" and "abcd" the result is 3, the length
// of the common part.
std::size_t first_difference(const std::string& a, const std::string& b) {
    return static_cast<std::size_t>(std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first -
                                    a.begin());
}

void rebaseline(const fs::path& kept_folder, const Files& written) {
    // Removed first, so that files which the run no longer writes do not stay among the kept ones.
    // The loop creates the folder again through the parent path of each file.
    fs::remove_all(kept_folder);
    for (const auto& [name, bytes] : written) {
        fs::create_directories((kept_folder / name).parent_path());
        std::ofstream(kept_folder / name, std::ios::binary) << bytes;
    }
}

class GoldenRun : public ::testing::TestWithParam<std::string> {};

TEST_P(GoldenRun, WritesExactlyTheKeptFiles) {
    const std::string& name = GetParam();
    const fs::path kept_folder = golden_folder / name;
    const RunOutput run = run_script(name);
    // Only the presence of the variable counts, so an empty value rebaselines too. The return
    // skips the comparison, and the run is kept whatever its status was.
    if (std::getenv(rebaseline_variable)) {
        rebaseline(kept_folder, run.files);
        std::cout << "rebaselined " << kept_folder.string() << "\n";
        return;
    }
    const Files kept = files_below(kept_folder, {});
    ASSERT_FALSE(kept.empty()) << "nothing kept in " << kept_folder.string()
                               << "; run scripts/rebaseline_goldens.sh";
    // This loop finds missing and changed files; the one after it finds files that were written
    // but not kept. Both directions are needed for equality.
    for (const auto& [file, bytes] : kept) {
        const auto written = run.files.find(file);
        if (written == run.files.end()) {
            ADD_FAILURE() << name << ": " << file << " was not written";
        } else if (written->second != bytes) {
            ADD_FAILURE() << name << ": " << file << " differs from "
                          << (kept_folder / file).string() << " from byte "
                          << first_difference(written->second, bytes) << " on ("
                          << written->second.size() << " bytes written, " << bytes.size()
                          << " kept)";
        }
    }
    for (const auto& [file, bytes] : run.files)
        if (!kept.count(file))
            ADD_FAILURE() << name << ": " << file << " was written but is not kept";
    if (HasFailure() && !run.errors.empty()) std::cout << "standard error:\n" << run.errors;
}

// The script's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Scripts, GoldenRun, ::testing::ValuesIn(script_names()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

}  // namespace
