#include "bench/bench_machine.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "automaton/program_entry.h"
#include "platform/machine.h"
#include "state/font_table.h"
#include "state/program_state.h"

namespace bench {
namespace {

constexpr std::int32_t noon_cs = 12 * 60 * 60 * 100;

std::filesystem::path make_temporary_folder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "trelunax-bench-XXXXXX");
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    return pattern;
}

void write_font_file(const std::filesystem::path& folder) {
    std::filesystem::create_directory(folder / "fonty");
    const std::vector<std::uint8_t> font = patterned_font();
    std::ofstream file(folder / "fonty" / "kamenic8.fon", std::ios::binary);
    file.write(reinterpret_cast<const char*>(font.data()),
               static_cast<std::streamsize>(font.size()));
    if (!file) throw std::runtime_error("cannot write the font file");
}

}  // namespace

std::vector<std::uint8_t> patterned_font() {
    std::vector<std::uint8_t> font(state::font_table_bytes);
    for (std::size_t code = 0; code < 256; ++code)
        for (std::size_t row = 0; row < state::glyph_record_bytes; ++row)
            font[code * state::glyph_record_bytes + row] =
                static_cast<std::uint8_t>(code * 7 + row * 13 + 1);
    return font;
}

StartedProgram::StartedProgram() {
    const std::filesystem::path folder = make_temporary_folder();
    write_font_file(folder);
    platform::start_machine({host_, noon_cs, folder});
    state::reset_program_state();
    automaton::start_up();
    std::filesystem::remove_all(folder);
    if (state::program_state().font.bytes.size() != state::font_table_bytes)
        throw std::runtime_error("start-up did not load the font table");
}

}  // namespace bench
