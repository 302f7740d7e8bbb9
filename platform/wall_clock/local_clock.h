#pragma once
// The local time of day, for the program's clock at start and the names of screenshots.
#include <cstdint>
#include <ctime>

namespace platform {

std::tm local_time_now();
// Hundredths of a second since local midnight.
std::int32_t local_time_of_day_cs();

}  // namespace platform
