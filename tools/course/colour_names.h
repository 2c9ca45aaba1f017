// The readable names of the colours a lesson source uses, each saying what the learner sees on a
// colour display. Three sets: the renderer's inline foreground codes (frame text and feedback
// lines), its background codes, and the 16 text colours (frame backgrounds and hints).
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "engine/course_rules.h"

namespace zeft::course {

struct ColourName {
  std::string_view name;
  int value;
};

// Inline foreground codes 0-8 and 10 (and feedback-line colours, which use the same codes).
inline constexpr std::array<ColourName, 10> foreground_codes = {{
    {"blinking-red", 0},  // red, blinking
    {"blue", 1},
    {"green", 2},  // intense on a monochrome display
    {"cyan", 3},
    {"light-red", 4},
    {"magenta", 5},
    {"yellow", 6},
    {"grey", 7},  // light grey, the normal text colour
    {"light-cyan", 8},
    {"black", 10},
}};
// Every foreground code of the text stream has a name, the tab excepted.
static_assert(foreground_codes.size() + 1 == engine::foreground_code_colours.size());

// Feedback lines: codes 9 and 11 and above keep the colour of the line before.
inline constexpr int keep_colour_code = engine::stream_code::tab;

// Background colours 0-7: inline codes 20-27, and the frame's own background.
inline constexpr std::array<std::string_view, 8> background_names = {"black", "blue",    "green", "cyan",
                                                                     "red",   "magenta", "brown", "grey"};
inline constexpr int background_code_base = engine::stream_code::first_background;
static_assert(background_names.size() == engine::stream_code::background_count);

// The 16 text colours; 16 + n is colour n blinking.
inline constexpr std::array<std::string_view, 16> text_colour_names = {
    "black",     "blue",       "green",       "cyan",       "red",       "magenta",       "brown",  "grey",
    "dark-grey", "light-blue", "light-green", "light-cyan", "light-red", "light-magenta", "yellow", "white"};

// "light-grey" is accepted wherever "grey" is.
std::optional<int> foreground_code_of(std::string_view name);
std::optional<std::string_view> foreground_code_name(int code);
std::optional<int> background_of(std::string_view name);
std::optional<int> text_colour_of(std::string_view name);
// The name of a text colour 0-31 ("yellow", "blinking-red"); nullopt above 31.
std::optional<std::string> text_colour_name(int colour);

}  // namespace zeft::course
