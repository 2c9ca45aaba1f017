#include "platform/window/window_settings.h"

#include <cstdlib>

namespace zeft::platform {

WindowSettings window_settings_from(const char* mono) {
  WindowSettings settings;
  const std::string_view value = mono ? mono : "";
  if (value.empty() || value == "0") return settings;
  settings.look.monochrome = true;
  settings.look.phosphor = value == "white" ? white_phosphor : green_phosphor;
  return settings;
}

WindowSettings window_settings_from_environment() { return window_settings_from(std::getenv("ZEFT_MONO")); }

}  // namespace zeft::platform
