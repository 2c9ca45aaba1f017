// The screen of zeft-keys: the 256 glyphs of code page 866, the 128 colour attributes, blinking,
// the monochrome attributes, and a line that echoes the last key. The places are fixed here, so
// that tests find what they look for.
#pragma once

#include <cstdint>
#include <string>

#include "platform/key_code.h"
#include "platform/keyboard.h"
#include "platform/text_screen.h"

namespace zeft::demo {

// Glyph of code c at row glyph_row + c / 16, column glyph_col + 2 * (c % 16).
inline constexpr int glyph_row = 3;
inline constexpr int glyph_col = 5;
// Attribute fg + 16 * bg at row colour_row + bg, column colour_col + 2 * fg, as colour_letter.
inline constexpr int colour_row = 3;
inline constexpr int colour_col = 42;
// Attribute 128 + fg (blinking, on black) at row blink_row, column colour_col + 2 * fg.
inline constexpr int blink_row = 12;
// The monochrome attributes 7, 15, 112, 135, 143, 240, each as a word from column mono_col[i].
inline constexpr int mono_row = 14;
inline constexpr std::uint8_t mono_attributes[6] = {7, 15, 112, 135, 143, 240};
inline constexpr int mono_col[6] = {42, 47, 52, 57, 62, 67};
inline constexpr int adapter_row = 16;
inline constexpr int shift_row = 19;
// "Клавиша <n>: <the key code's bytes in decimal>  <its name>", n counting from 1.
inline constexpr int key_row = 20;
inline constexpr int history_row = 21;
inline constexpr int help_row = 23;
inline constexpr std::uint8_t colour_letter = 0x86;  // Ж
inline constexpr int start_border = 1;

// Draws everything but the key line.
void draw_demo(platform::TextScreen& screen, bool monochrome_adapter);
// The key line for the `count`-th key (as UTF-8 text for tests to compare).
std::string key_line(int count, const platform::KeyCode& key);
// Shows the key line and the history, leaving the cursor at the end of the key line.
void show_key(platform::TextScreen& screen, int count, const platform::KeyCode& key);
void show_shift_state(platform::TextScreen& screen, const platform::ShiftState& state, bool watching);
// What became of a program started from the demo: "программа: код <n>" or "программа не запущена".
void show_program_result(platform::TextScreen& screen, bool started, int exit_code);
inline constexpr int program_row = 17;

}  // namespace zeft::demo
