/*
 * Matches SDL driver names, ignoring case, against a fixed list of drivers without a screen and
 * against a comma-separated list of requested names.
 */
#include "platform/window/visible_video.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace zeft::platform {

namespace {

// SDL's drivers without a screen: "evdev" is the dummy one that reads the keyboard devices.
constexpr std::array<std::string_view, 3> invisible_drivers = {"offscreen", "dummy", "evdev"};

bool same_name(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // std::tolower is undefined for negative values other than EOF, which a plain char can
           // hold, so each char becomes unsigned first.
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

bool shows_nothing(const std::string& driver) {
  return std::any_of(invisible_drivers.begin(), invisible_drivers.end(),
                     [&](std::string_view name) { return same_name(name, driver); });
}

bool asked_for(const std::string& driver, const char* asked) {
  if (asked == nullptr) return false;
  std::string_view rest(asked);
  while (!rest.empty()) {
    const auto comma = rest.find(',');
    // With no comma left, find gives npos and substr takes the whole rest; "x11, dummy" yields
    // "x11", then " dummy", whose space is trimmed below.
    std::string_view name = rest.substr(0, comma);
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    if (same_name(name, driver)) return true;
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return false;
}

}  // namespace zeft::platform
