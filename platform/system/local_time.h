#pragma once
// The local time of day as the operating system's time zone has it.
#include <ctime>

namespace platform::system {

std::tm local_time_at(std::time_t time);

}  // namespace platform::system
