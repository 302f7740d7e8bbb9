/*
 * Reads a PNG into packed RGB pixels and guards the platform's scaling against empty input,
 * reporting both kinds of failure as IconFailure.
 */
#include "tools/icon/icon_picture.h"

#include <png.h>

#include <algorithm>
#include <cstdint>

namespace icon {

RgbPicture read_png_rgb(const std::filesystem::path& file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str()))
        throw IconFailure(file.string() + ": " + image.message);
    // The format must be set before PNG_IMAGE_SIZE is used, which depends on it: at three bytes a
    // pixel, 10 x 10 pixels need 300 bytes.
    image.format = PNG_FORMAT_RGB;
    RgbPicture picture{static_cast<int>(image.width), static_cast<int>(image.height), {}};
    picture.rgb.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means rows packed without padding, matching the size of the buffer.
    if (!png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr)) {
        const std::string message = image.message;
        png_image_free(&image);
        throw IconFailure(file.string() + ": " + message);
    }
    return picture;
}

RgbPicture scale_by_area(const RgbPicture& picture, int size_px) {
    if (size_px <= 0 || picture.width <= 0 || picture.height <= 0)
        throw IconFailure("nothing to scale to " + std::to_string(size_px) + " pixels");
    return platform::scale_by_area(picture, size_px);
}

}  // namespace icon
