#pragma once
// Standard error sent nowhere while this lives. Libraries that probe for a display or a sound
// card report what they do not find there themselves; the program says what matters.

namespace platform::sdl {

class StandardErrorMuted {
  public:
    StandardErrorMuted();
    ~StandardErrorMuted();
    StandardErrorMuted(const StandardErrorMuted&) = delete;
    StandardErrorMuted& operator=(const StandardErrorMuted&) = delete;

  private:
    int saved_;
};

}  // namespace platform::sdl
