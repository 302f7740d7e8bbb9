#pragma once
// Checks that need the file permissions to hold, which root passes through: run as root, they
// are made in a child process that has given up root for the rights of nobody.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

// Runs the check in a child process, as nobody when the tests run as root, and brings back
// what it found wrong (empty: nothing). Nothing when root could not be given up. The check
// makes its own files: nobody cannot enter a folder root made for itself.
std::optional<std::vector<std::string>> problems_as_another_user(
    const std::function<std::vector<std::string>()>& check);

}  // namespace testing_support
