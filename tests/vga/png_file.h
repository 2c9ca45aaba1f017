// Writes an RGBA image as a PNG file (stored, uncompressed deflate), so that a test's screenshot
// or a mismatching render can be looked at with any image viewer.
#pragma once

#include <filesystem>

#include "platform/vga/screen_image.h"

namespace zeft::platform {

bool write_png(const std::filesystem::path& path, const Image& image);

}  // namespace zeft::platform
