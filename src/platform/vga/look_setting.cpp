/*
 * The word must match exactly: "White" or "00" gives a green monochrome display.
 */
#include "platform/vga/look_setting.h"

namespace zeft::platform {

DisplayLook look_from_setting(std::string_view mono) {
  DisplayLook look;
  if (mono.empty() || mono == "0") return look;
  look.monochrome = true;
  look.phosphor = mono == "white" ? white_phosphor : green_phosphor;
  return look;
}

}  // namespace zeft::platform
