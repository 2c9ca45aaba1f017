// How the window front-end is set up from the environment (which the programs pass on to each
// other): ZEFT_MONO asks for a monochrome adapter, green on black, or white on black with
// ZEFT_MONO=white. Unset, empty or "0" means a colour adapter.
#pragma once

#include <filesystem>
#include <string_view>

#include "platform/vga/cell_colours.h"
#include "platform/vga/psf_font.h"

namespace zeft::platform {

struct WindowSettings {
  DisplayLook look;
  std::filesystem::path font_path = default_font_path;
};

// `mono` is the value of ZEFT_MONO, or nullptr when it is not set.
WindowSettings window_settings_from(const char* mono);
WindowSettings window_settings_from_environment();

}  // namespace zeft::platform
