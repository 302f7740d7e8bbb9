#pragma once
// Recording the page's picture as an animated GIF: the frames chosen as in the native hosts,
// encoded by the page (page.js), which hands the finished file to the browser to download.
#include <memory>

#include "platform/record/gif_writer.h"

namespace platform::web {

std::unique_ptr<record::GifWriter> page_gif_writer();

}  // namespace platform::web
