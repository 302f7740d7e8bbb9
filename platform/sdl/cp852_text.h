#pragma once
// Typed text, which arrives as UTF-8, in the program's code page 852, one byte a character.
#include <iconv.h>

#include <string>
#include <string_view>

namespace platform::sdl {

class Cp852Text {
  public:
    Cp852Text();
    ~Cp852Text();
    Cp852Text(const Cp852Text&) = delete;
    Cp852Text& operator=(const Cp852Text&) = delete;

    // The code of each character in turn; characters the code page lacks, and malformed
    // bytes, are left out.
    std::string from_utf8(std::string_view utf8);

  private:
    iconv_t converter_;
};

}  // namespace platform::sdl
