#pragma once
// The services the program takes from its platform: display modes, drawing, text, keys,
// clock, tone, random numbers, files and the end. A service that cannot do its work raises
// a numbered Failure.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "platform/failure.h"
#include "platform/keyboard/key_string.h"
#include "platform/vga/video_mode.h"

namespace platform {

struct Point {
    int x;
    int y;
};

// Colour numbers of the 16-colour palette as it stands at a mode set.
namespace colour {
inline constexpr int blue = 1;
inline constexpr int red = 4;
inline constexpr int light_grey = 7;
inline constexpr int light_cyan = 11;
inline constexpr int light_red = 12;
inline constexpr int yellow = 14;
}  // namespace colour

enum class LineEnd { none, newline };

// The program's font, below the folder it reads its files from; a host choosing that folder
// looks for the same.
inline constexpr std::string_view font_dos_path = "fonty\\kamenic8.fon";

// An open file; what open_file gives, read_file and close_file take.
using FileHandle = int;

void set_mode(VideoMode mode);

void filled_box(Point corner1, Point corner2, int colour);
void circle(Point centre, float radius, int colour);
void flood_fill(Point start, int fill_colour, int border_colour);

// A block w pixels wide and h high takes 2 header words and h lines of 4 planes of
// ceil(w / 8) bytes each: 4 + 4h bytes for w = 8.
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

std::string character(int code);
KeyString key_read();
float clock();
// The waits the program spells out as loops of key reads, carried out by the platform so that
// a host may sleep through them. Machine time, the number of service calls' reads and every
// result are the loop's:
//   wait_for_key():             KeyString key; while (key.empty()) key = key_read();
//   read_keys_while(key, test): while (test(clock()) && key.empty()) key = key_read();
KeyString wait_for_key();
KeyString read_keys_while(KeyString key, const std::function<bool(float clock_s)>& keep_reading);
void tone(int frequency_hz, float duration_ticks);
float random();
// The machine time of that many repetitions of the delay loop passes, with no service call.
void spend_delay_time(std::int16_t repetitions);

FileHandle open_file(std::string_view dos_path);
std::size_t read_file(FileHandle handle, std::span<std::uint8_t> into);
void close_file(FileHandle handle);

[[noreturn]] void end_program(int status = 0);
// The report of a failure that nothing catches: its number and description, a wait for a
// key, then the end.
[[noreturn]] void fatal_report(const Failure& failure);

}  // namespace platform
