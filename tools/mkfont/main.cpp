// trelunax-mkfont: makes TRELUNAX's font file, or the display font's source, from a console
// font.
#include <cstdio>
#include <span>

#include "platform/version.h"
#include "tools/mkfont/make_font.h"
#include "tools/mkfont/refusal.h"

namespace {

constexpr int exit_written = 0;
constexpr int exit_write_failed = 1;
constexpr int exit_refused = 2;

}  // namespace

int main(int argc, char** argv) {
    try {
        const auto options = mkfont::parse_options(
            std::span<const char* const>(argv + 1, static_cast<std::size_t>(argc - 1)));
        if (options.show_usage) {
            std::fputs(mkfont::usage_text().c_str(), stdout);
            return exit_written;
        }
        if (options.show_version) {
            std::printf("trelunax-mkfont %s\n", platform::program_version);
            return exit_written;
        }
        mkfont::make_font(options, stdout, stderr);
        return exit_written;
    } catch (const mkfont::Refusal& refusal) {
        std::fprintf(stderr, "trelunax-mkfont: %s\n", refusal.what());
        return exit_refused;
    } catch (const mkfont::WriteFailure& failure) {
        std::fprintf(stderr, "trelunax-mkfont: %s\n", failure.what());
        return exit_write_failed;
    }
}
