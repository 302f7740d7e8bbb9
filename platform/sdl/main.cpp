#include <iostream>
#include <string>

#include "platform/program.h"
#include "platform/sdl/local_clock.h"
#include "platform/sdl/sdl_host.h"

int main() {
    std::string failure_reason;
    const auto host = platform::sdl::SdlHost::open(failure_reason);
    if (!host) {
        std::cerr << "trelunax: cannot open a window: " << failure_reason << "\n";
        return 1;
    }
    return platform::run_program({*host, platform::sdl::local_time_of_day_cs()});
}
