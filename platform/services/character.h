/*
 * Turns a code from 0 to 255 into a one-byte string and raises a Failure for others.
 */
#pragma once
#include <string>

#include "platform/failure.h"
#include "platform/services/service_call.h"

namespace platform {

inline constexpr int highest_character_code = 255;

inline std::string character(int code) {
    pass_to_host();
    if (code < 0 || code > highest_character_code)
        throw Failure(FailureNumber::illegal_function_call);
    // Code 0 gives a string of length 1, not an empty one.
    return std::string(1, static_cast<char>(code));
}

}  // namespace platform
