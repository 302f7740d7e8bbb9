/*
 * Checks that each PlanarConverter method turns four bit planes into the same pixels as
 * convert_line_argb, and that it finds what changed in a line. NoisyLine supplies a random line
 * together with its reference pixels. The parameterised tests run once per method and are skipped
 * where the processor lacks it. LineGroups, the set of changed byte positions that take_line
 * reports, has a plain test of its own at the end.
 */
#include "platform/sdl/planar_converter.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/image/frame_pixels.h"
#include "tests/support/plane_bytes.h"

namespace platform::sdl {
namespace {

using Method = PlanarConverter::Method;

// Fills the output before a conversion, so a write outside the chosen blocks shows up as a changed
// value.
constexpr std::uint32_t untouched = 0x12345678u;

// Every method there is on this processor, each test run once for each.
class PlanarConverterTest : public ::testing::TestWithParam<Method> {
  protected:
    // A skip raised in SetUp keeps the test body from running, so the converter is never
    // constructed with an unavailable method.
    void SetUp() override {
        if (!PlanarConverter::available(GetParam())) GTEST_SKIP() << "not on this processor";
    }
};

// A line of noise on each plane of an adapter, and an odd palette.
struct NoisyLine {
    // The seed fixes the noise, so a failure can be repeated from the seed in its message. The
    // palette entries are altered before colours is taken, because both the reference line and the
    // converter work from that copy.
    explicit NoisyLine(unsigned seed) {
        std::mt19937 noise(seed);
        adapter.set_mode(VideoMode::vga_640x480);
        adapter.palette().set_attribute(3, 0x3E);
        adapter.palette().set_attribute(12, 0x07);
        for (int p = 0; p < plane_count; ++p)
            for (int byte = 0; byte < bytes_per_line; ++byte)
                testing_support::store_plane_byte(adapter, p, static_cast<std::uint16_t>(byte),
                                                  static_cast<std::uint8_t>(noise()));
        colours = argb_palette(adapter.palette());
        convert_line_argb(adapter, 0, colours, expected.data());
    }
    // The pointers lead into this object's own adapter, so they are valid only while the NoisyLine
    // lives.
    LinePlanes planes() const {
        const auto& memory = adapter.memory();
        return {memory.plane(0).data(), memory.plane(1).data(), memory.plane(2).data(),
                memory.plane(3).data()};
    }
    VgaAdapter adapter;
    std::array<std::uint32_t, colour_count> colours{};
    std::vector<std::uint32_t> expected = std::vector<std::uint32_t>(screen_width);
};

TEST_P(PlanarConverterTest, ChosenBlocksAreThePixelsThroughThePaletteAndNothingElse) {
    // Bit n of a mask stands for block n. The choices are every block, the first, the last, the
    // mix 0, 1, 4 and 6, and none.
    const BlockMask choices[] = {all_blocks, 1u, 1u << (blocks_per_line - 1), 0b1010011u, 0u};
    for (unsigned seed = 1; seed <= 4; ++seed) {
        const NoisyLine line(seed);
        // One converter serves all the masks of a seed, so a conversion must not depend on the one
        // before it.
        PlanarConverter converter(GetParam());
        converter.set_colours(line.colours);
        for (const BlockMask blocks : choices) {
            std::vector<std::uint32_t> out(screen_width, untouched);
            converter.convert_line(line.planes(), blocks, out.data());
            for (int x = 0; x < screen_width; ++x) {
                const bool chosen = (blocks >> (x / pixels_per_block)) & 1;
                ASSERT_EQ(out[x], chosen ? line.expected[x] : untouched)
                    << "seed " << seed << " blocks " << blocks << " x " << x;
            }
        }
    }
}

TEST_P(PlanarConverterTest, TakingALineFindsEachChangedGroupAndKeepsTheNewBytes) {
    // Each piece's first and last bytes, and the bytes the wide compare reads twice.
    const std::vector<int> changes[] = {{},   {0},  {31}, {32},           {47},     {48},
                                        {63}, {64}, {79}, {3, 4, 50, 77}, {5, 6, 7}};
    const PlanarConverter converter(GetParam());
    for (const auto& changed : changes) {
        // The same seed each time, so only the list of changed groups differs between rounds.
        const NoisyLine line(9);
        std::array<std::vector<std::uint8_t>, plane_count> kept;
        KeptLinePlanes kept_planes{};
        // The kept copy starts equal to the line, and kept_planes points into these vectors, so
        // they must not be resized before take_line has run.
        for (int p = 0; p < plane_count; ++p) {
            kept[p].assign(line.planes()[p], line.planes()[p] + bytes_per_line);
            kept_planes[p] = kept[p].data();
        }
        LineGroups expected_groups;
        BlockMask expected_blocks = 0;
        for (const int group : changed) {
            // Group 50, for example, flips one bit of byte 50 in plane 50 % 4 = 2 and is expected
            // as bit 50 of low. Group 77 lands in plane 1 and is expected as bit 77 - 64 = 13 of
            // high.
            kept[group % plane_count][group] ^= 0x10;  // each in one plane only
            (group < LineGroups::low_count ? expected_groups.low : expected_groups.high) |=
                std::uint64_t{1} << (group % LineGroups::low_count);
            // Groups that share a block set the same bit, so the mask can have fewer bits than
            // there are changes.
            expected_blocks |= BlockMask{1} << (group / groups_per_block);
        }
        // Besides reporting the changes, take_line writes through kept_planes. The loop below
        // therefore expects the copies to match the line again, flipped bytes included.
        const LineChanges found = converter.take_line(line.planes(), kept_planes);
        EXPECT_EQ(found.groups, expected_groups) << ::testing::PrintToString(changed);
        EXPECT_EQ(found.blocks, expected_blocks) << ::testing::PrintToString(changed);
        for (int p = 0; p < plane_count; ++p)
            ASSERT_TRUE(std::equal(kept[p].begin(), kept[p].end(), line.planes()[p])) << p;
    }
}

INSTANTIATE_TEST_SUITE_P(EachMethod, PlanarConverterTest,
                         ::testing::Values(Method::table, Method::vector), [](const auto& info) {
                             // The returned text becomes part of the test's name, so it has to be
                             // unique and made of characters that GoogleTest allows there.
                             return info.param == Method::table ? "Table" : "Vector";
                         });

TEST(LineGroups, NextFindsTheFirstGroupInOrOutFromWhereItLooks) {
    // The set straddles the border between the two words: 63 is the top bit of low and 64 the
    // bottom bit of high. Looking from 63 for a group that is out must cross over and give 65.
    const LineGroups groups{(std::uint64_t{1} << 63) | 0b110, 0b1};  // groups 1, 2, 63, 64
    const struct {
        int from;
        bool in;
        int expected;
    } cases[] = {
        {0, true, 1},    {1, true, 1},    {3, true, 63},   {64, true, 64},
        {65, true, 80},  {80, true, 80},  {0, false, 0},   {1, false, 3},
        {63, false, 65}, {79, false, 79}, {80, false, 80},
    };
    for (const auto& c : cases)
        EXPECT_EQ(groups.next(c.from, c.in), c.expected) << c.from << " " << c.in;
    // With all 64 + 16 groups in the set there is none out of it, and the answer is 80, one past
    // the last group. An empty set answers the same when asked for one that is in.
    const LineGroups full{~std::uint64_t{0}, 0xFFFF};
    EXPECT_EQ(full.next(5, false), 80);
    EXPECT_EQ(LineGroups{}.next(0, true), 80);
}

}  // namespace
}  // namespace platform::sdl
