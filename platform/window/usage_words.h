#pragma once
// What trelunax's --help says that is not the same on every system: where its files go and
// where its font comes from. One file a system.
#include <string_view>

namespace platform::window {

// Where --folder sends the screenshots, recordings and texts.
std::string_view pictures_folder_words();
// Where the window keeps the runs --resume goes on with.
std::string_view kept_runs_folder_words();
// The font's paragraph: where the program looks and what gives it one.
std::string_view font_words();

}  // namespace platform::window
