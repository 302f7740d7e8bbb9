/*
 * Turns frames into an animated GIF through giflib, whose bytes reach the RecordingOutput by way
 * of the put_bytes callback. The calls must come in the order start(), add() for each frame,
 * finish(), since giflib writes as it goes and the later two use the handle start() opened. A
 * failed giflib call ends in fail(), which closes the handle, abandons the output and throws
 * RecordingError. Destruction before finish() takes the same cleanup path, so a partial GIF is not
 * kept.
 */
#include "platform/record/giflib_writer.h"

#include <gif_lib.h>

#include <string>

namespace platform::record {
namespace {

constexpr int colour_resolution_bits = 8;
constexpr unsigned char loop_forever[] = {1, 0, 0};
constexpr char looping_application[] = "NETSCAPE2.0";

// giflib hands back as UserData the pointer given to EGifOpen. It takes a count other than the one
// asked for as a write error, hence 0 on failure.
int put_bytes(GifFileType* gif, const GifByteType* bytes, int length) {
    auto* output = static_cast<RecordingOutput*>(gif->UserData);
    return output->write({bytes, static_cast<std::size_t>(length)}) ? length : 0;
}

// Owns a giflib colour map for one scope. giflib copies the map into its own structures, so this
// one may go as soon as the call it was made for returns.
struct ColourMap {
    explicit ColourMap(const Colours& colours) {
        std::array<GifColorType, colour_table_size> table{};
        for (int c = 0; c < colour_count; ++c)
            table[c] = {colours[c].r, colours[c].g, colours[c].b};
        map = GifMakeMapObject(colour_table_size, table.data());
    }
    ~ColourMap() { GifFreeMapObject(map); }
    ColourMap(const ColourMap&) = delete;
    ColourMap& operator=(const ColourMap&) = delete;
    ColorMapObject* map;
};

// GifErrorString gives null for a code it does not know, and a std::string must not be built from
// null.
std::string gif_error(int code) {
    const char* text = GifErrorString(code);
    return text ? text : "error " + std::to_string(code);
}

class GiflibWriter : public GifWriter {
  public:
    explicit GiflibWriter(std::unique_ptr<RecordingOutput> output) : output_(std::move(output)) {}
    ~GiflibWriter() override { close_unfinished(); }

    void start(const Colours& global_colours) override {
        int error = 0;
        gif_ = EGifOpen(output_.get(), put_bytes, &error);
        if (!gif_) fail("cannot start the GIF: " + gif_error(error));
        // Must precede the screen descriptor, because the GIF's version stamp is written with it
        // and the extensions below belong to GIF89a.
        EGifSetGifVersion(gif_, true);
        const ColourMap global(global_colours);
        check(EGifPutScreenDesc(gif_, picture_width, picture_height, colour_resolution_bits, 0,
                                global.map),
              "the screen");
        check(EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE), "the loop");
        // The size less one leaves out the terminating NUL: the application block is exactly 11
        // bytes.
        check(EGifPutExtensionBlock(gif_, sizeof looping_application - 1, looping_application),
              "the loop");
        check(EGifPutExtensionBlock(gif_, sizeof loop_forever, loop_forever), "the loop");
        check(EGifPutExtensionTrailer(gif_), "the loop");
    }

    void add(const GifFrame& frame) override {
        GraphicsControlBlock control{};
        // Each frame stays on the screen, so the next one may cover only a part of it or let it
        // show through transparent pixels.
        control.DisposalMode = DISPOSE_DO_NOT;
        control.UserInputFlag = false;
        control.DelayTime = frame.delay_cs;
        control.TransparentColor = frame.transparent ? transparent_index : NO_TRANSPARENT_COLOR;
        GifByteType extension[4];
        const std::size_t length = EGifGCBToExtension(&control, extension);
        check(EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension),
              "a frame");
        // The map is built even without own colours, but then null is passed below and the frame
        // uses the global table.
        const ColourMap own(frame.own_colours ? *frame.own_colours : Colours{});
        check(EGifPutImageDesc(gif_, frame.left, frame.top, frame.width, frame.height, false,
                               frame.own_colours ? own.map : nullptr),
              "a frame");
        for (int y = 0; y < frame.height; ++y) {
            auto* row = const_cast<GifPixelType*>(&frame.pixels[std::size_t(frame.width) * y]);
            check(EGifPutLine(gif_, row, frame.width), "a frame");
        }
        // giflib 5.2 keeps its own copy of a frame's colour table and loses it when the next
        // frame has none; done with it now, it goes here.
        GifFreeMapObject(gif_->Image.ColorMap);
        // EGifCloseFile would otherwise free the same table again.
        gif_->Image.ColorMap = nullptr;
    }

    std::filesystem::path finish() override {
        int error = 0;
        const int status = EGifCloseFile(gif_, &error);
        // The handle is gone whatever the status, so it is cleared before fail() could close it a
        // second time.
        gif_ = nullptr;
        if (status != GIF_OK) fail("cannot end the GIF: " + gif_error(error));
        const std::filesystem::path file = output_->finish();
        output_.reset();
        return file;
    }

  private:
    // The error code is read while the message is built, before fail() frees gif_.
    void check(int gif_status, const char* what) {
        if (gif_status != GIF_OK)
            fail(std::string("cannot write ") + what + ": " + gif_error(gif_->Error));
    }

    [[noreturn]] void fail(const std::string& message) {
        close_unfinished();
        throw RecordingError(message);
    }

    // The GIF is closed before the output is dropped, since closing still writes through
    // put_bytes. Both pointers end up null, so a second call does nothing.
    void close_unfinished() {
        if (gif_) {
            int error = 0;
            EGifCloseFile(gif_, &error);
            gif_ = nullptr;
        }
        if (output_) output_->abandon();
        output_.reset();
    }

    std::unique_ptr<RecordingOutput> output_;
    GifFileType* gif_ = nullptr;
};

}  // namespace

std::unique_ptr<GifWriter> giflib_writer(std::unique_ptr<RecordingOutput> output) {
    return std::make_unique<GiflibWriter>(std::move(output));
}

}  // namespace platform::record
