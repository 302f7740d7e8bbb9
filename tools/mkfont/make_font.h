#pragma once
// One run of the tool: read the console font, lay it out, write the product.
#include <cstdio>

#include "tools/mkfont/options.h"

namespace mkfont {

// What it wrote goes to `report`, what it noticed to `notes`; a Refusal or WriteFailure when
// it writes nothing.
void make_font(const Options& options, std::FILE* report, std::FILE* notes);

}  // namespace mkfont
