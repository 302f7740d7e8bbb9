#pragma once
// A started program on a host that does nothing at a service call: no pacing, no input, no
// screen. What a benchmark then measures is the program's own work.
#include <cstdint>
#include <vector>

#include "platform/host.h"

namespace bench {

class IdleHost : public platform::Host {
  public:
    void service_call() override {}
    void mode_set(platform::VideoMode) override {}
    void tone(int, float) override {}
    void fatal_report(std::string_view) override {}
    void end(int) override {}
};

// Runs the real start-up (640 x 480 mode, opening picture, font file read) on an IdleHost;
// the program then stands where the first pass of the main loop begins.
class StartedProgram {
  public:
    StartedProgram();
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;

  private:
    IdleHost host_;
};

}  // namespace bench
