#pragma once
// The services the program takes from its platform: display modes, drawing, text, keys,
// clock, tone, random numbers, files and the end. A service that cannot do its work raises
// a numbered Failure.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/failure.h"
#include "platform/files/file_service.h"
#include "platform/keyboard/key_string.h"
#include "platform/vga/video_mode.h"

namespace platform {

class VgaAdapter;

struct Point {
    int x;
    int y;
};

enum class LineEnd { none, newline };

void set_mode(VideoMode mode);

void filled_box(Point corner1, Point corner2, int colour);
void circle(Point centre, float radius, int colour);
void flood_fill(Point start, int fill_colour, int border_colour);

// A block w pixels wide and h high takes 2 header words and h lines of 4 planes of
// ceil(w / 8) bytes each: 4 + 4h bytes for w = 8.
std::size_t block_size_bytes(Point corner1, Point corner2);
void save_block(Point corner1, Point corner2, std::span<std::int16_t> buffer);
void restore_block(Point top_left, std::span<const std::int16_t> buffer);

// The background is an EGA colour value (0..63) that becomes palette entry 0 in the 640 x 350
// mode.
void text_colours(int foreground, int background);
void text_colours(int foreground);
void print(std::string_view bytes, LineEnd line_end);
// The whole screen back to colour 0 and the text position top-left, in the mode in force and
// with its palette as it stands.
void clear_screen();

// Inline, as every pass of the main loop makes them: defined in the headers included at the
// end.
inline std::string character(int code);
inline KeyString key_read();
float clock();
void tone(int frequency_hz, float duration_ticks);
inline float random();

FileHandle open_file(std::string_view dos_path);
std::size_t read_file(FileHandle handle, std::span<std::uint8_t> into);
void close_file(FileHandle handle);

[[noreturn]] void end_program(int status = 0);
// The report of a failure that nothing catches: its number and description, a wait for a
// key, then the end.
[[noreturn]] void fatal_report(const Failure& failure);

// The adapter itself, for code that programs it on its own hot path (platform/machine.h,
// video_adapter()): its out() is the ports and its memory() the planes, without a service
// call each.

}  // namespace platform

#include "platform/services/character.h"
#include "platform/services/key_read.h"
#include "platform/services/random.h"
