/*
 * Turns a failure number into fixed message text, which the exception hands out through the
 * standard what().
 */
#include "platform/failure.h"

namespace platform {

std::string_view describe(FailureNumber number) {
    switch (number) {
        case FailureNumber::illegal_function_call:
            return "Illegal function call";
        case FailureNumber::out_of_memory:
            return "Out of memory";
        case FailureNumber::out_of_string_space:
            return "Out of string space";
        case FailureNumber::file_not_found:
            return "File not found";
        case FailureNumber::device_io_error:
            return "Device I/O error";
        case FailureNumber::permission_denied:
            return "Permission denied";
        case FailureNumber::path_file_access_error:
            return "Path/File access error";
        case FailureNumber::path_not_found:
            return "Path not found";
    }
    // Reached only by a value outside the enumerators, such as one cast from an int.
    return "Unknown failure";
}

const char* Failure::what() const noexcept {
    // data() ends in a zero byte here because describe returns views of whole string literals.
    return describe(number_).data();
}

}  // namespace platform
