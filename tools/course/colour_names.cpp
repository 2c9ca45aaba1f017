/*
 * Translates between colour names and their numbers by searching the tables of the header in
 * order. Names are first brought to the one spelling the tables hold, and a name or number without
 * an entry gives nullopt.
 */
#include "colour_names.h"

#include <string>

namespace zeft::course {

namespace {

std::string_view canonical(std::string_view name) { return name == "light-grey" ? "grey" : name; }

}  // namespace

std::optional<int> foreground_code_of(std::string_view name) {
  name = canonical(name);
  for (const ColourName& c : foreground_codes)
    if (c.name == name) return c.value;
  return std::nullopt;
}

std::optional<std::string_view> foreground_code_name(int code) {
  for (const ColourName& c : foreground_codes)
    if (c.value == code) return c.name;
  return std::nullopt;
}

std::optional<int> background_of(std::string_view name) {
  name = canonical(name);
  for (std::size_t i = 0; i < background_names.size(); ++i)
    if (background_names[i] == name) return static_cast<int>(i);
  return std::nullopt;
}

std::optional<int> text_colour_of(std::string_view name) {
  // "blinking-light-grey" loses its prefix, becomes "grey" at index 7, and returns 7 + 16 = 23.
  // The prefix must go first, or the alias would not be recognised.
  int blink = 0;
  constexpr std::string_view blinking = "blinking-";
  if (name.starts_with(blinking)) {
    blink = 16;
    name.remove_prefix(blinking.size());
  }
  name = canonical(name);
  for (std::size_t i = 0; i < text_colour_names.size(); ++i)
    if (text_colour_names[i] == name) return static_cast<int>(i) + blink;
  return std::nullopt;
}

std::optional<std::string> text_colour_name(int colour) {
  if (colour < 0 || colour > 31) return std::nullopt;
  // Colour 20 is 20 % 16 = 4, "red", and so becomes "blinking-red". The range test above keeps the
  // index valid.
  std::string name(text_colour_names[static_cast<std::size_t>(colour % 16)]);
  return colour >= 16 ? "blinking-" + name : name;
}

}  // namespace zeft::course
