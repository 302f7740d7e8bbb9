/*
 * Local time through localtime_s, which takes the result first, then the time.
 */
#include "platform/system/local_time.h"

namespace platform::system {

std::tm local_time_at(std::time_t time) {
    std::tm local{};
    localtime_s(&local, &time);
    return local;
}

}  // namespace platform::system
