/*
 * Builds the window settings from one environment value, leaving the font path at its default.
 */
#include "platform/window/window_settings.h"

#include <cstdlib>

#include "platform/vga/look_setting.h"

namespace zeft::platform {

WindowSettings window_settings_from(const char* mono) {
  WindowSettings settings;
  // Null, from an unset variable, becomes an empty string.
  settings.look = look_from_setting(mono ? mono : "");
  return settings;
}

WindowSettings window_settings_from_environment() { return window_settings_from(std::getenv("ZEFT_MONO")); }

}  // namespace zeft::platform
