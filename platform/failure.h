#pragma once
// Numbered failures raised by the platform services. They travel as exceptions and are
// caught in one place only: the failure route of the help screen.
#include <exception>
#include <string_view>

namespace platform {

// The numbers follow the run-time system the program was written for.
enum class FailureNumber : int {
    illegal_function_call = 5,
    out_of_memory = 7,
    out_of_string_space = 14,
    file_not_found = 53,
    device_io_error = 57,
    permission_denied = 70,
    path_file_access_error = 75,
    path_not_found = 76,
};

std::string_view describe(FailureNumber number);

class Failure : public std::exception {
  public:
    explicit Failure(FailureNumber number) : number_(number) {}
    FailureNumber number() const { return number_; }
    const char* what() const noexcept override;

  private:
    FailureNumber number_;
};

}  // namespace platform
