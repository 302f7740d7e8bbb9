// Recordings of an adapter driven by hand, decoded and composed: what each frame holds, when
// it is shown, and what a failing output leaves.
#include "platform/record/gif_recording.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/image/frame_pixels.h"
#include "platform/record/giflib_writer.h"
#include "tests/support/font_fixture.h"
#include "tests/support/gif_frames.h"

namespace {

using platform::Microseconds;
using platform::VgaAdapter;
using platform::VideoMode;
using platform::record::giflib_writer;
using platform::record::GifRecording;
using platform::record::RecordingError;
using testing_support::decode_gif;
using testing_support::GifAnimation;

constexpr Microseconds ms = 1000;
// The first look after the first frame, which is the whole screen: 4 hundredths.
constexpr Microseconds first_look_us = 40 * ms;

// Keeps what is written; fails every write once `room` bytes are taken, as a full disk does.
class MemoryOutput : public platform::record::RecordingOutput {
  public:
    MemoryOutput(std::string& bytes, bool& finished, std::size_t room)
        : bytes_(bytes), finished_(finished), room_(room) {}
    bool write(std::span<const std::uint8_t> bytes) override {
        if (bytes_.size() + bytes.size() > room_) return false;
        bytes_.append(bytes.begin(), bytes.end());
        return true;
    }
    std::filesystem::path finish() override {
        finished_ = true;
        return {};
    }
    void abandon() override { bytes_.clear(); }

  private:
    std::string& bytes_;
    bool& finished_;
    std::size_t room_;
};

// The adapter's picture as the recording shows it: 640 x 480, lines of the 350-line mode
// repeated.
std::vector<std::uint8_t> expected_picture(const VgaAdapter& adapter) {
    const std::vector<std::uint8_t> rgb = platform::frame_rgb(adapter);
    std::vector<std::uint8_t> picture(std::size_t{640} * 480 * 3, 0);
    const int height = adapter.height();
    if (height == 0) return picture;
    for (int y = 0; y < 480; ++y)
        std::copy_n(&rgb[std::size_t(height * y / 480) * 640 * 3], 640 * 3,
                    &picture[std::size_t(y) * 640 * 3]);
    return picture;
}

struct Step {
    Microseconds at_us;
    std::function<void(VgaAdapter&)> change;  // made just before the look at that time
    bool frame_due = true;  // a frame may be taken: the animation then shows the picture
};

class GifRecordingTest : public ::testing::Test {
  protected:
    void SetUp() override { adapter.set_mode(VideoMode::vga_640x480); }

    // Starts at time 0, looks at each step's time after its change, and finishes at end_us;
    // keeps the expected picture at each look where a frame may be taken.
    GifAnimation record(const std::vector<Step>& steps, Microseconds end_us) {
        GifRecording recording(giflib_writer(std::make_unique<MemoryOutput>(bytes, finished, room)),
                               adapter, 0);
        pictures.assign({{0, expected_picture(adapter)}});
        for (const Step& step : steps) {
            if (step.change) step.change(adapter);
            recording.observe(adapter, step.at_us);
            if (step.frame_due) pictures.push_back({step.at_us, expected_picture(adapter)});
        }
        recording.finish(adapter, end_us);
        EXPECT_TRUE(finished);
        return decode_gif(bytes);
    }
    // Every look's picture is what the animation shows at that moment.
    void expect_shows_every_look(const GifAnimation& animation) {
        for (const auto& [at_us, picture] : pictures)
            EXPECT_EQ(animation.shown_at(static_cast<int>(at_us / (10 * ms))).rgb, picture)
                << "at " << at_us << " us";
    }

    VgaAdapter adapter;
    std::string bytes;
    bool finished = false;
    std::size_t room = std::string::npos;
    std::vector<std::pair<Microseconds, std::vector<std::uint8_t>>> pictures;
};

void fill(VgaAdapter& adapter, int left, int top, int right, int bottom, int colour) {
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) adapter.set_pixel(x, y, colour);
}

TEST_F(GifRecordingTest, EachFrameIsTheChangedRectangleWithUnchangedPixelsTransparent) {
    fill(adapter, 0, 0, 639, 479, 1);
    const GifAnimation animation = record(
        {
            {first_look_us, [](VgaAdapter& a) { fill(a, 100, 50, 107, 57, 11); }},
            // Two changes far apart and one pixel set to the colour it has: one rectangle.
            {first_look_us + 20 * ms,
             [](VgaAdapter& a) {
                 a.set_pixel(10, 200, 14);
                 a.set_pixel(600, 300, 4);
                 a.set_pixel(300, 100, 1);
             }},
            // Lines written with the bytes they hold change nothing: no frame.
            {first_look_us + 100 * ms, [](VgaAdapter& a) { fill(a, 0, 400, 639, 401, 1); }},
        },
        first_look_us + 200 * ms);
    ASSERT_EQ(animation.frames.size(), 3u);
    EXPECT_EQ(animation.width, 640);
    EXPECT_EQ(animation.height, 480);
    EXPECT_TRUE(animation.loops);
    const auto& first = animation.frames[0];
    EXPECT_EQ((std::vector<int>{first.left, first.top, first.width, first.height}),
              (std::vector<int>{0, 0, 640, 480}));
    EXPECT_FALSE(first.transparent);
    const auto& box = animation.frames[1];
    EXPECT_EQ((std::vector<int>{box.left, box.top, box.width, box.height}),
              (std::vector<int>{100, 50, 8, 8}));
    const auto& spread = animation.frames[2];
    EXPECT_EQ((std::vector<int>{spread.left, spread.top, spread.width, spread.height}),
              (std::vector<int>{10, 200, 591, 101}));
    EXPECT_TRUE(spread.transparent);
    EXPECT_FALSE(spread.own_colours);
    expect_shows_every_look(animation);
}

TEST_F(GifRecordingTest, DelaysAreMachineTimeInHundredthsTwoToFourAsFramesGrow) {
    // A change at every look, 4 ms apart. The first frame, the whole screen, is shown 4
    // hundredths; then frames of a few pixels, two hundredths apart, at 42, 62 ... 142 ms.
    std::vector<Step> steps;
    for (Microseconds t = 30 * ms; t <= 150 * ms; t += 4 * ms)
        steps.push_back({t, [t](VgaAdapter& a) { a.set_pixel(static_cast<int>(t / ms), 0, 14); },
                         t >= 42 * ms && (t - 42 * ms) % (20 * ms) == 0});
    // At 170 ms a frame of 400 x 401 pixels, over half the picture: the next look three
    // hundredths later, so the change at 190 ms waits; at 200 ms the whole picture: four.
    steps.push_back({170 * ms, [](VgaAdapter& a) { fill(a, 0, 1, 399, 401, 4); }});
    steps.push_back({190 * ms, [](VgaAdapter& a) { a.set_pixel(0, 420, 2); }, false});
    steps.push_back({200 * ms, [](VgaAdapter& a) { fill(a, 0, 0, 639, 479, 5); }});
    steps.push_back({230 * ms, [](VgaAdapter& a) { a.set_pixel(0, 420, 2); }, false});
    steps.push_back({240 * ms, [](VgaAdapter& a) { a.set_pixel(1, 420, 2); }});
    // Then nothing more for ten minutes, more than a delay can say, and one change.
    const Microseconds late_us = 700 * 1000 * ms;
    steps.push_back({late_us, [](VgaAdapter& a) { a.set_pixel(0, 479, 12); }});
    const GifAnimation animation = record(steps, late_us + 1 * ms);
    std::vector<int> delays;
    for (const auto& frame : animation.frames) delays.push_back(frame.delay_cs);
    // The frame at 240 ms shown until 700 s, split in two; the last, the shortest.
    const std::vector<int> expected = {4, 2, 2, 2, 2, 2, 3, 3, 4, 65535, 70000 - 24 - 65535, 2};
    EXPECT_EQ(delays, expected);
    expect_shows_every_look(animation);
}

// A change the recording's end comes before its look gets a last frame at that look's moment,
// not sooner: the first frame, the whole screen, is shown four hundredths, so a change at 5 ms
// and the end at 6 ms give a last frame at 40 ms, shown two hundredths.
TEST_F(GifRecordingTest, AChangeJustBeforeTheEndGetsALastFrameNoSoonerThanItsLook) {
    const GifAnimation animation =
        record({{5 * ms, [](VgaAdapter& a) { a.set_pixel(9, 9, 14); }, false}}, 6 * ms);
    std::vector<int> delays;
    for (const auto& frame : animation.frames) delays.push_back(frame.delay_cs);
    EXPECT_EQ(delays, (std::vector<int>{4, 2}));
    EXPECT_EQ(animation.shown_at(4).rgb, expected_picture(adapter));
    expect_shows_every_look(animation);
}

// A key wait the host passes in one go has no service call, and nothing changes in it: the
// frame its reads would have brought comes at the read it would have come at.
TEST_F(GifRecordingTest, AKeyWaitPassedInOneGoHasTheFramesItsReadsWouldHave) {
    const auto recorded = [this](bool pass_the_wait) {
        adapter = VgaAdapter();
        adapter.set_mode(VideoMode::vga_640x480);
        bytes.clear();
        GifRecording recording(giflib_writer(std::make_unique<MemoryOutput>(bytes, finished, room)),
                               adapter, 0);
        fill(adapter, 0, 0, 7, 7, 3);
        recording.observe(adapter, 10 * ms);
        // The wait: reads every 0.4 ms from 10 ms to 100 ms, then a change after it.
        const Microseconds read_us = platform::key_read_cost_us;
        if (pass_the_wait)
            recording.observe_wait(adapter, 10 * ms, 100 * ms);
        else
            for (Microseconds t = 10 * ms; t < 100 * ms; t += read_us)
                recording.observe(adapter, t);
        recording.observe(adapter, 100 * ms);
        fill(adapter, 8, 0, 15, 7, 5);
        recording.observe(adapter, 150 * ms);
        recording.finish(adapter, 200 * ms);
        return decode_gif(bytes);
    };
    const GifAnimation every_read = recorded(false);
    const GifAnimation passed = recorded(true);
    ASSERT_EQ(passed.frames.size(), every_read.frames.size());
    for (std::size_t i = 0; i < passed.frames.size(); ++i) {
        EXPECT_EQ(passed.frames[i].delay_cs, every_read.frames[i].delay_cs) << "frame " << i;
        EXPECT_EQ(passed.frames[i].rgb, every_read.frames[i].rgb) << "frame " << i;
    }
    // The first change shows from the first look after the first frame, at 40 ms.
    EXPECT_EQ(passed.frames.front().delay_cs, 4);
}

TEST_F(GifRecordingTest, ANewPaletteOrModeRepaintsEverything) {
    const GifAnimation animation = record(
        {
            {first_look_us, [](VgaAdapter& a) { a.palette().set_attribute(1, 0x3C); }},
            {2 * first_look_us, [](VgaAdapter& a) { a.set_pixel(5, 5, 1); }},
            {2 * first_look_us + 20 * ms,
             [](VgaAdapter& a) {
                 a.set_mode(VideoMode::ega_640x350);
                 fill(a, 0, 0, 639, 13, 14);
                 a.set_pixel(7, 349, 9);
             }},
            // Changes in the 350-line mode, in the rows that show their lines: line 2 in rows
            // 3 and 4, line 349 in row 479.
            {3 * first_look_us + 20 * ms,
             [](VgaAdapter& a) {
                 a.set_pixel(3, 2, 12);
                 a.set_pixel(600, 349, 5);
             }},
        },
        4 * first_look_us);
    ASSERT_EQ(animation.frames.size(), 5u);
    const auto& repainted = animation.frames[1];
    EXPECT_EQ(repainted.width * repainted.height, 640 * 480);
    EXPECT_FALSE(repainted.transparent);
    EXPECT_TRUE(repainted.own_colours);
    // Still the new palette: a table of its own.
    EXPECT_TRUE(animation.frames[2].own_colours);
    EXPECT_EQ(animation.frames[2].width * animation.frames[2].height, 1);
    // The mode set brings the default palette back, the global one.
    EXPECT_EQ(animation.frames[3].width * animation.frames[3].height, 640 * 480);
    EXPECT_FALSE(animation.frames[3].own_colours);
    const auto& lines = animation.frames[4];
    EXPECT_EQ((std::vector<int>{lines.left, lines.top, lines.width, lines.height}),
              (std::vector<int>{3, 3, 598, 477}));
    expect_shows_every_look(animation);
}

TEST_F(GifRecordingTest, AFailingOutputRaisesAnErrorAndLeavesNothing) {
    // Room for the start only, or for some frames, or not even for the start.
    for (const std::size_t bytes_of_room : {std::size_t{0}, std::size_t{2000}, std::size_t{9000}}) {
        SCOPED_TRACE(testing::Message() << bytes_of_room << " bytes of room");
        bytes.clear();
        finished = false;
        room = bytes_of_room;
        EXPECT_THROW(
            {
                std::vector<Step> steps;
                for (int i = 1; i <= 50; ++i)
                    steps.push_back({i * first_look_us,
                                     [i](VgaAdapter& a) { fill(a, 0, 0, 639, 479, i % 16); }});
                record(steps, 51 * first_look_us);
            },
            RecordingError);
        EXPECT_TRUE(bytes.empty());
        EXPECT_FALSE(finished);
    }
}

}  // namespace
