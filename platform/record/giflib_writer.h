#pragma once
// GIFs written with giflib, natively.
#include <memory>

#include "platform/record/gif_writer.h"

namespace platform::record {

// Into the output, which is abandoned unless the GIF is finished.
std::unique_ptr<GifWriter> giflib_writer(std::unique_ptr<RecordingOutput> output);

}  // namespace platform::record
