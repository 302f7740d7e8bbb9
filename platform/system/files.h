#pragma once
// Files as the operating system opens them, for the file service and whole-file writes:
// raw bytes, never a text mode, and names as paths made from UTF-8 (platform/files/utf8_path.h).
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>

namespace platform::system {

enum class ReadOpening { opened, not_regular, failed };

struct ReadFile {
    ReadOpening outcome;
    int descriptor = -1;  // when opened
    int error = 0;        // when failed: the errno value
};

// An existing file opened for reading, only when it is a regular file: a FIFO or a device in
// its place neither holds the program nor is read.
ReadFile open_for_reading(const std::filesystem::path& file);
// Up to size bytes: how many were read, 0 at the end, -1 with errno set when the read failed.
long long read_bytes(int descriptor, void* into, std::size_t size);
void close_file(int descriptor);

struct NewFile {
    std::FILE* stream;  // null when none could be made
    std::filesystem::path path;
    int error;  // the errno value when none could be made
};

// A new, empty file named after the stem with a dot, six random characters and ".part"
// added, a name no file has yet, open for writing raw bytes, with the permissions any new
// file gets.
NewFile create_temporary_file(const std::filesystem::path& stem);

// Why the system would give a file of this name something else than a file of that name,
// in words; empty when it would not. Windows keeps device names for itself in every folder
// (CON, NUL.png, aux.json, COM1.gif...) and drops a dot or a space at a name's end.
std::string name_problem(const std::filesystem::path& file);

// A file opened to append raw bytes to: a new one (Appending::new_file, failing with EEXIST
// when the name is taken) or one there already (Appending::existing). Null with the errno
// value when it cannot be opened.
enum class Appending { new_file, existing };
std::FILE* open_for_appending(const std::filesystem::path& file, Appending appending, int& error);
// What was written to the stream is handed to the system and on to the disk, so that a power
// cut keeps it: whether it was.
bool write_through(std::FILE* stream);

// The file takes the new name only when no file has it, in one step: 0, else the errno value
// (EEXIST when the name is taken).
int rename_if_free(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace platform::system
