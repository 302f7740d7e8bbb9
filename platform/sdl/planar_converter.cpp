/*
 * Turns screen lines held as four bit planes into 32-bit pixels, doing the work for chosen blocks
 * of a line. take_line compares a line with the kept copy, brings the copy up to date and reports
 * which byte groups and blocks differ; convert_line then paints the blocks it is given.
 * set_colours prepares the lookup tables for both methods, so it has to run before a conversion
 * and again when the colours change. Each step exists in a portable form and an AVX2 form that
 * give the same results, and method_ picks between them.
 */
#include "platform/sdl/planar_converter.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define TRELUNAX_VECTOR_CONVERSION 1
#endif

namespace platform::sdl {
namespace {

constexpr int pixels_per_pair = 2;
constexpr unsigned pair_mask = 0xFF;
constexpr int byte_bits = 8;

// For each plane and plane byte, the bits it gives the four pair numbers of its 8 pixels:
// pair k (pixels 2k and 2k + 1, leftmost first) is byte k of the or of all four planes'
// entries, its left pixel's colour number in the low nibble.
using PairBits = std::array<std::array<std::uint32_t, 256>, plane_count>;
PairBits make_pair_bits() {
    PairBits table{};
    for (int plane = 0; plane < plane_count; ++plane)
        for (unsigned value = 0; value < 256; ++value)
            for (int pixel = 0; pixel < pixels_per_group; ++pixel)
                if (value & (0x80u >> pixel)) {
                    // Value 0x40 in plane 2 is pixel 1: pair 0, nibble 1, so bit 8 * 0 + 4 * 1 + 2
                    // = 6 is set, which is colour bit 2 of the pair's right pixel.
                    const int pair = pixel / pixels_per_pair;
                    const int nibble = pixel % pixels_per_pair;
                    table[plane][value] |= std::uint32_t{1}
                                           << (byte_bits * pair + 4 * nibble + plane);
                }
    return table;
}

const PairBits pair_bits = make_pair_bits();

// Which bytes of a word are not zero, as bits 0..7 of the result.
std::uint64_t nonzero_bytes(std::uint64_t word) {
    // The shifts add up to 7, so bit 0 of each byte ends as the or of that byte's own eight bits.
    // Bits coming in from the byte above reach just the higher positions, which the mask removes.
    word |= word >> 4;
    word |= word >> 2;
    word |= word >> 1;
    word &= 0x0101010101010101u;
    // Gathers the eight low bits, one a byte, into the top byte; nothing else reaches it.
    constexpr std::uint64_t gather = 0x0102040810204080u;
    // The product may overflow; the lost bits do not matter. With bytes 0 and 3 not zero the
    // result is 0x09.
    return (word * gather) >> 56;
}

LineChanges take_line_by_words(const LinePlanes& now, const KeptLinePlanes& kept) {
    constexpr int word_bytes = sizeof(std::uint64_t);
    constexpr unsigned block_groups = (1u << groups_per_block) - 1;
    LineChanges changes;
    for (int at = 0; at < bytes_per_line; at += word_bytes) {
        std::uint64_t differs = 0;
        for (int p = 0; p < plane_count; ++p) {
            std::uint64_t current = 0;
            std::uint64_t before = 0;
            std::memcpy(&current, now[p] + at, word_bytes);
            std::memcpy(&before, kept[p] + at, word_bytes);
            // A difference in one plane is enough, since it changes the colour number.
            differs |= current ^ before;
            // The copy is renewed in the same pass, so a change is reported once: the caller has
            // to act on the result or the change is lost.
            std::memcpy(kept[p] + at, &current, word_bytes);
        }
        std::uint64_t bytes = nonzero_bytes(differs);
        if (at < LineGroups::low_count)
            changes.groups.low |= bytes << at;
        else
            changes.groups.high |= bytes << (at - LineGroups::low_count);
        // Each turn looks at one block's groups and shifts them out. With four groups a block, at
        // = 8 and bytes = 0x10 skip block 2 and mark block 3.
        for (int block = at / groups_per_block; bytes != 0; bytes >>= groups_per_block, ++block)
            if (bytes & block_groups) changes.blocks |= BlockMask{1} << block;
    }
    return changes;
}

void convert_line_by_table(const LinePlanes& planes, BlockMask blocks,
                           const std::array<std::uint64_t, 256>& pairs, std::uint32_t* out) {
    // Clearing the lowest set bit each turn visits the marked blocks from left to right and costs
    // nothing for the others.
    for (; blocks != 0; blocks &= blocks - 1) {
        const int first = std::countr_zero(blocks) * groups_per_block;
        for (int group = first; group < first + groups_per_block; ++group) {
            // The tables give each plane its own bit positions, so the or puts four complete pair
            // numbers side by side, one a byte.
            const std::uint32_t numbers =
                pair_bits[0][planes[0][group]] | pair_bits[1][planes[1][group]] |
                pair_bits[2][planes[2][group]] | pair_bits[3][planes[3][group]];
            std::uint32_t* pixels = out + group * pixels_per_group;
            for (int pair = 0; pair < pixels_per_group / pixels_per_pair; ++pair) {
                const std::uint64_t two = pairs[(numbers >> (byte_bits * pair)) & pair_mask];
                // Copied as bytes because out need not be aligned for a 64-bit write.
                std::memcpy(pixels + pixels_per_pair * pair, &two, sizeof two);
            }
        }
    }
}

#ifdef TRELUNAX_VECTOR_CONVERSION
// The line in three pieces of 32 bytes, the last overlapping the second: bytes 0-31, 32-63
// and 48-79.
__attribute__((target("avx2"))) LineChanges take_line_by_vector(const LinePlanes& now,
                                                                const KeptLinePlanes& kept) {
    constexpr int piece_bytes = 32;
    constexpr int starts[] = {0, piece_bytes, bytes_per_line - piece_bytes};
    std::uint32_t differing[std::size(starts)] = {};
    BlockMask blocks = 0;
    for (std::size_t piece = 0; piece < std::size(starts); ++piece) {
        __m256i differs = _mm256_setzero_si256();
        __m256i current[plane_count];
        for (int p = 0; p < plane_count; ++p) {
            current[p] =
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(now[p] + starts[piece]));
            const __m256i before =
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kept[p] + starts[piece]));
            differs = _mm256_or_si256(differs, _mm256_xor_si256(current[p], before));
        }
        // Stored only once all of the piece is compared: the last piece overlaps the second.
        for (int p = 0; p < plane_count; ++p)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(kept[p] + starts[piece]), current[p]);
        // The comparison marks equal bytes, so the mask is inverted to get the differing ones.
        const __m256i same = _mm256_cmpeq_epi8(differs, _mm256_setzero_si256());
        differing[piece] = ~static_cast<std::uint32_t>(_mm256_movemask_epi8(same));
        // A 32-bit element covers four groups, which is one block, so a single comparison answers
        // for eight blocks.
        const __m256i same_blocks = _mm256_cmpeq_epi32(differs, _mm256_setzero_si256());
        const auto block_bits =
            ~static_cast<std::uint32_t>(_mm256_movemask_ps(_mm256_castsi256_ps(same_blocks))) &
            0xFFu;
        // The pieces start at blocks 0, 8 and 12. Bytes 48-63 are compared twice, but the second
        // piece has stored them by then, so the third finds them equal; their changes are already
        // in the second piece's bits, and dropping the overlap below loses nothing.
        blocks |= block_bits << (starts[piece] / groups_per_block);
    }
    // The last piece's bits 16..31 are bytes 64..79.
    constexpr int overlap = 2 * piece_bytes - (bytes_per_line - piece_bytes);
    return {{differing[0] | std::uint64_t{differing[1]} << piece_bytes, differing[2] >> overlap},
            blocks};
}

// A block's 32 colour numbers are made in an order that needs no crossing of the 128-bit
// lanes later: lane 0 holds pixels 0-3, 8-11, 16-19, 24-27 (each group's left half), lane 1
// the right halves. Interleaving the channel bytes within each lane then leaves every output
// register holding 8 neighbouring pixels.
__attribute__((target("avx2"))) void convert_line_by_vector(
    const LinePlanes& planes, BlockMask blocks,
    const std::array<std::array<std::uint8_t, 32>, 4>& channel_bytes, std::uint32_t* out) {
    // Byte j of either lane comes from plane byte j / 4 ...
    const __m256i spread = _mm256_setr_epi8(0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3,  //
                                            0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3);
    // ... and tests its bit: the high nibble's in lane 0, the low nibble's in lane 1.
    const __m256i bit =
        _mm256_setr_epi8(-128, 64, 32, 16, -128, 64, 32, 16, -128, 64, 32, 16, -128, 64, 32, 16,  //
                         8, 4, 2, 1, 8, 4, 2, 1, 8, 4, 2, 1, 8, 4, 2, 1);
    const auto* tables = reinterpret_cast<const __m256i*>(channel_bytes.data());
    // These loads need channel_bytes on a 32-byte boundary and fault otherwise. The rows follow
    // the bytes of a 0xAARRGGBB colour from the lowest up.
    const __m256i blue = _mm256_load_si256(tables + 0), green = _mm256_load_si256(tables + 1),
                  red = _mm256_load_si256(tables + 2), alpha = _mm256_load_si256(tables + 3);
    for (; blocks != 0; blocks &= blocks - 1) {
        const int first = std::countr_zero(blocks) * groups_per_block;
        __m256i numbers = _mm256_setzero_si256();
        for (int plane = 0; plane < plane_count; ++plane) {
            std::int32_t word = 0;
            std::memcpy(&word, planes[plane] + first, sizeof word);
            const __m256i bytes = _mm256_shuffle_epi8(_mm256_set1_epi32(word), spread);
            // Comparing with the bit itself turns a set bit into a full 0xFF byte, which then lets
            // the plane's value through. A first byte of 0x90 in plane 1 adds 2 to the numbers of
            // pixels 0 and 3.
            const __m256i set = _mm256_cmpeq_epi8(_mm256_and_si256(bytes, bit), bit);
            numbers = _mm256_or_si256(
                numbers, _mm256_and_si256(set, _mm256_set1_epi8(static_cast<char>(1 << plane))));
        }
        // The shuffle serves as a lookup of 32 colour numbers at once. It works inside each
        // 128-bit lane, so each lane needs its own copy of the 16 entries.
        const __m256i b = _mm256_shuffle_epi8(blue, numbers);
        const __m256i g = _mm256_shuffle_epi8(green, numbers);
        const __m256i r = _mm256_shuffle_epi8(red, numbers);
        const __m256i a = _mm256_shuffle_epi8(alpha, numbers);
        // Interleaving bytes and then 16-bit pairs puts blue, green, red and alpha in that order
        // in memory, which a little-endian machine reads as 0xAARRGGBB.
        const __m256i bg_low = _mm256_unpacklo_epi8(b, g), bg_high = _mm256_unpackhi_epi8(b, g);
        const __m256i ra_low = _mm256_unpacklo_epi8(r, a), ra_high = _mm256_unpackhi_epi8(r, a);
        auto* pixels = reinterpret_cast<__m256i*>(out + first * pixels_per_group);
        _mm256_storeu_si256(pixels + 0, _mm256_unpacklo_epi16(bg_low, ra_low));
        _mm256_storeu_si256(pixels + 1, _mm256_unpackhi_epi16(bg_low, ra_low));
        _mm256_storeu_si256(pixels + 2, _mm256_unpacklo_epi16(bg_high, ra_high));
        _mm256_storeu_si256(pixels + 3, _mm256_unpackhi_epi16(bg_high, ra_high));
    }
}
#endif

}  // namespace

// Finds the first group at or after the given one that is marked, or with in false unmarked, and
// gives bytes_per_line when there is none. Calls with true and false in turn therefore yield the
// start and end of each run.
int LineGroups::next(int group, bool in) const {
    const auto first_from = [in](std::uint64_t bits, int from) {
        const std::uint64_t wanted = (in ? bits : ~bits) >> from;
        return wanted == 0 ? -1 : from + std::countr_zero(wanted);
    };
    if (group < low_count) {
        const int found = first_from(low, group);
        if (found >= 0) return found;
        group = low_count;
    }
    const int found = group < bytes_per_line ? first_from(high, group - low_count) : -1;
    // In a search for unmarked groups the unused bits of high count as unmarked too. If all 16
    // groups there are marked, the search finds 16, and 64 + 16 = 80 is the end of the line; the
    // min keeps any later hit from going beyond it.
    return found >= 0 ? std::min(low_count + found, bytes_per_line) : bytes_per_line;
}

bool PlanarConverter::available(Method method) {
    if (method == Method::table) return true;
#ifdef TRELUNAX_VECTOR_CONVERSION
    // The vector functions are compiled for AVX2 whatever the build's target, so the processor
    // must be asked at run time; without AVX2 their instructions would stop the program.
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

PlanarConverter::Method PlanarConverter::fastest() {
    return available(Method::vector) ? Method::vector : Method::table;
}

void PlanarConverter::set_colours(const std::array<std::uint32_t, colour_count>& colours) {
    constexpr bool left_is_low = std::endian::native == std::endian::little;
    for (std::size_t pair = 0; pair < pairs_.size(); ++pair) {
        const std::uint64_t left = colours[pair & 0x0F];
        const std::uint64_t right = colours[pair >> 4];
        // The left pixel must come first in memory, which is the low half on a little-endian
        // machine. Pair 0x21 is colour 1 on the left and colour 2 on the right.
        pairs_[pair] = left_is_low ? left | right << 32 : right | left << 32;
    }
    for (int colour = 0; colour < colour_count; ++colour)
        for (int channel = 0; channel < channels; ++channel) {
            const auto value = static_cast<std::uint8_t>(colours[colour] >> (byte_bits * channel));
            channel_bytes_[channel][colour] = value;
            // The second copy serves the upper lane of the vector lookup.
            channel_bytes_[channel][colour + lane_bytes] = value;
        }
}

LineChanges PlanarConverter::take_line(const LinePlanes& now, const KeptLinePlanes& kept) const {
#ifdef TRELUNAX_VECTOR_CONVERSION
    if (method_ == Method::vector) return take_line_by_vector(now, kept);
#endif
    return take_line_by_words(now, kept);
}

void PlanarConverter::convert_line(const LinePlanes& planes, BlockMask blocks,
                                   std::uint32_t* out) const {
#ifdef TRELUNAX_VECTOR_CONVERSION
    if (method_ == Method::vector) {
        convert_line_by_vector(planes, blocks, channel_bytes_, out);
        return;
    }
#endif
    convert_line_by_table(planes, blocks, pairs_, out);
}

}  // namespace platform::sdl
