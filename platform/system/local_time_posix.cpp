/*
 * Local time through localtime_r, which fills the caller's tm, not a shared one.
 */
#include "platform/system/local_time.h"

namespace platform::system {

std::tm local_time_at(std::time_t time) {
    std::tm local{};
    localtime_r(&time, &local);
    return local;
}

}  // namespace platform::system
