#pragma once
// The program's standard streams and arguments as the operating system hands them over.
#include <string>
#include <vector>

namespace platform::system {

// The program's arguments, its name first, as UTF-8.
std::vector<std::string> utf8_arguments(int argc, char** argv);

// argv for them: pointers into the strings, ending in a null one.
inline std::vector<char*> argument_pointers(std::vector<std::string>& arguments) {
    std::vector<char*> pointers;
    for (std::string& argument : arguments) pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Standard output and error take bytes as they are: lines end as the program ends them.
void raw_standard_output();

// A program without a console of its own (a window program on Windows) writes its messages
// to the console it was started from, where there is one; elsewhere nothing changes.
void reach_parent_console();

// A console the messages reach shows UTF-8 as such until the program ends (a Windows console
// otherwise reads the bytes in its own code page); elsewhere nothing changes.
void utf8_console();

// Standard error goes nowhere until restored; the descriptor to restore it with (negative when
// it could not be muted).
int mute_standard_error();
void restore_standard_error(int saved);

}  // namespace platform::system
