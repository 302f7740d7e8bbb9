/*
 * Reads a script or tape whole into memory: the path form opens the file and hands its stream to
 * the other, and read_tape_file passes the text on to the tape reader.
 */
#include "platform/tape/script_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

#include "platform/tape/script_messages.h"

namespace platform::tape {

std::string script_text(const std::filesystem::path& file) {
    std::error_code error;
    // Asked first because on some systems a folder opens like a file and fails only when read. An
    // error here counts as no folder, and the opening below then tells the reason.
    if (std::filesystem::is_directory(file, error)) throw ScriptError(0, says::a_folder());
    // Cleared so that a value left by an earlier call is not taken for the reason of this failure.
    errno = 0;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw ScriptError(0, errno == ENOENT || errno == 0
                                 ? says::not_a_file()
                                 : says::unreadable(std::strerror(errno)));
    return script_text(in);
}

// Read a piece at a time, so that a short script costs no more than its size.
std::string script_text(std::istream& in) {
    constexpr std::size_t piece_bytes = 64 * 1024;
    std::string text;
    std::vector<char> piece(piece_bytes);
    while (in) {
        // The last piece is usually short and ends the loop; gcount tells how much of it came.
        in.read(piece.data(), static_cast<std::streamsize>(piece.size()));
        text.append(piece.data(), static_cast<std::size_t>(in.gcount()));
        if (text.size() > largest_script_bytes)
            throw ScriptError(0, says::too_large(largest_script_bytes));
    }
    if (in.bad()) throw ScriptError(0, says::unreadable("a read error"));
    return text;
}

Tape read_tape_file(const std::filesystem::path& file) {
    return read_tape(script_text(file));
}

}  // namespace platform::tape
