#pragma once
// Running a tool as the user would, in a chosen working folder.
#include <filesystem>
#include <string>
#include <vector>

namespace tools_tests {

struct ToolRun {
    int exit_status;     // -1 when it did not exit normally
    std::string errors;  // what it wrote to stderr
};

ToolRun run_tool(const std::filesystem::path& program, const std::filesystem::path& working_folder,
                 const std::vector<std::string>& arguments);

}  // namespace tools_tests
