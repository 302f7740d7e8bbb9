#pragma once
// Why the tool will not go on: a font it cannot use, a file it will not replace, an option
// it does not know. The message is one line, without the program's name.
#include <stdexcept>
#include <string>

namespace mkfont {

class Refusal : public std::runtime_error {
  public:
    explicit Refusal(const std::string& reason) : std::runtime_error(reason) {}
};

}  // namespace mkfont
