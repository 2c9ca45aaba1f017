/*
 * Paints a fixed test picture once, then rewrites single rows of it as keys, shift states and
 * program results come in. Text is held as UTF-8 and converted to code page 866 only on its way to
 * the screen, so lengths in bytes and in columns differ until then. The functions share one list
 * of recent key names, which lives as long as the process. The updates clear only their own cells,
 * so draw_demo has to come first.
 */
#include "platform/terminal/demo/demo_screen.h"

#include <deque>

#include "platform/code_page.h"

namespace zeft::demo {

using platform::TextScreen;
using platform::to_cp866;

namespace {

constexpr std::uint8_t title_attr = platform::attribute_of(14, 1);
constexpr std::uint8_t label_attr = platform::attribute_of(3, 0);
constexpr std::uint8_t text_attr = platform::attribute_of(7, 0);
constexpr std::uint8_t key_attr = platform::attribute_of(15, 0);

// Columns count from 1. Converting first makes one byte one cell, where a Cyrillic letter takes
// two bytes in UTF-8; text that would pass the last column is cut, not wrapped.
void write_text(TextScreen& screen, int row, int col, std::string_view utf8, std::uint8_t attr) {
  const std::string bytes = to_cp866(utf8);
  for (std::size_t i = 0; i < bytes.size() && col + static_cast<int>(i) <= platform::screen_cols; ++i) {
    screen.write_cells(row, col + static_cast<int>(i), static_cast<std::uint8_t>(bytes[i]), attr);
  }
}

void clear_row(TextScreen& screen, int row, std::uint8_t attr = text_attr) {
  screen.write_cells(row, 1, ' ', attr, platform::screen_cols);
}

constexpr char hex_digit(int n) { return static_cast<char>(n < 10 ? '0' + n : 'A' + n - 10); }

std::deque<std::string>& history() {
  static std::deque<std::string> names;
  return names;
}

}  // namespace

void draw_demo(TextScreen& screen, bool monochrome_adapter) {
  screen.set_border(start_border);
  screen.set_colours(7, 0);
  screen.clear();
  clear_row(screen, 1, title_attr);
  write_text(screen, 1, 2, "zeft-keys: знаки, цвета и клавиши", title_attr);
  write_text(screen, 1, 57, "F10 или Alt+0 - выход", title_attr);

  // The glyph table, with the high and low hexadecimal digit of each code beside it.
  for (int low = 0; low < 16; ++low) {
    screen.write_cells(glyph_row - 1, glyph_col + 2 * low, static_cast<std::uint8_t>(hex_digit(low)), label_attr);
  }
  // Code 0x86 has high 8 and low 6, so it lands on row 3 + 8 = 11, column 5 + 12 = 17.
  for (int high = 0; high < 16; ++high) {
    screen.write_cells(glyph_row + high, 1, static_cast<std::uint8_t>(hex_digit(high)), label_attr);
    screen.write_cells(glyph_row + high, 2, '-', label_attr);
    for (int low = 0; low < 16; ++low) {
      screen.write_cells(glyph_row + high, glyph_col + 2 * low, static_cast<std::uint8_t>(high * 16 + low), text_attr);
    }
  }

  // Every foreground on every background, then the foregrounds blinking.
  for (int fg = 0; fg < 16; ++fg) {
    screen.write_cells(colour_row - 1, colour_col + 2 * fg, static_cast<std::uint8_t>(hex_digit(fg)), label_attr);
  }
  // Backgrounds stop at 7 because bit 7 of an attribute means blinking: the highest value here is
  // 15 + 16 * 7 = 127.
  for (int bg = 0; bg < 8; ++bg) {
    screen.write_cells(colour_row + bg, colour_col - 2, static_cast<std::uint8_t>(hex_digit(bg)), label_attr);
    for (int fg = 0; fg < 16; ++fg) {
      const auto attr = static_cast<std::uint8_t>(fg + 16 * bg);
      screen.write_cells(colour_row + bg, colour_col + 2 * fg, colour_letter, attr);
      // The blank carries the attribute too, so each sample shows its background two columns wide.
      screen.write_cells(colour_row + bg, colour_col + 2 * fg + 1, ' ', attr);
    }
  }
  write_text(screen, blink_row - 1, colour_col, "мигание:", label_attr);
  for (int fg = 0; fg < 16; ++fg) {
    screen.write_cells(blink_row, colour_col + 2 * fg, colour_letter, static_cast<std::uint8_t>(128 + fg));
  }
  write_text(screen, mono_row - 1, colour_col, "монохромные атрибуты:", label_attr);
  const char* mono_words[6] = {"норм", "ярко", "инв", "миг", "ярк+", "инв+"};
  // The words have at most four letters and start five columns apart, which leaves a gap between
  // them.
  for (int i = 0; i < 6; ++i) write_text(screen, mono_row, mono_col[i], mono_words[i], mono_attributes[i]);

  write_text(screen, adapter_row, colour_col, monochrome_adapter ? "адаптер: монохромный" : "адаптер: цветной",
             text_attr);
  write_text(screen, help_row, 1, "b - сигнал, t и w - мелодии, c - курсор, r - рамка, s - Shift, n и x - запуск",
             label_attr);
  // The bottom corners: the last cell of an 80x25 terminal is the hardest one to write.
  screen.write_cells(platform::screen_rows, 1, 0xC0, label_attr);
  screen.write_cells(platform::screen_rows, platform::screen_cols, 0xD9, label_attr);
  write_text(screen, key_row, 1, "Нажмите клавишу...", key_attr);
  // The prompt fills columns 1 to 18, so the cursor stands right after it.
  screen.locate(key_row, 19);
  screen.show_cursor(true);
}

std::string key_line(int count, const platform::KeyCode& key) {
  std::string codes;
  for (char c : key) {
    if (!codes.empty()) codes += ' ';
    // Without the cast, bytes from 128 up would print as negative numbers where char is signed.
    codes += std::to_string(static_cast<unsigned char>(c));
  }
  std::string line = "Клавиша " + std::to_string(count) + ": " + codes + "  " + platform::describe_key(key);
  // Only a single byte from 128 up gets its glyph quoted, added as UTF-8 because write_text
  // converts the whole line back.
  if (key.size() == 1 && static_cast<unsigned char>(key[0]) >= 128) {
    line += " \"";
    platform::append_utf8(line, platform::glyph_of(static_cast<std::uint8_t>(key[0])));
    line += "\"";
  }
  return line;
}

void show_key(TextScreen& screen, int count, const platform::KeyCode& key) {
  const std::string line = key_line(count, key);
  clear_row(screen, key_row);
  write_text(screen, key_row, 1, line, key_attr);

  auto& names = history();
  names.push_front(platform::describe_key(key));
  std::string recent;
  std::size_t kept = 0;
  for (const auto& name : names) {
    // Newest names come first, each with a blank after it. Five-byte names take 6 bytes, so 13
    // fill the 78 exactly and a 14th ends the loop.
    if (recent.size() + name.size() + 1 > 78) break;
    recent += name + ' ';
    ++kept;
  }
  // Names that no longer fit are forgotten, which keeps the list from growing with every key.
  names.resize(kept);
  clear_row(screen, history_row);
  write_text(screen, history_row, 1, recent, text_attr);
  // Measured after conversion, since the UTF-8 length would put the cursor too far right on
  // Cyrillic text.
  screen.locate(key_row, static_cast<int>(to_cp866(line).size()) + 1);
}

void show_shift_state(TextScreen& screen, const platform::ShiftState& state, bool watching) {
  clear_row(screen, shift_row);
  // The dashes are as wide as the names they replace, so nothing shifts along the row when a key
  // goes down or up.
  std::string line = "Shift: ";
  line += state.ctrl ? "Ctrl " : "---- ";
  line += state.left_shift ? "ЛевShift " : "-------- ";
  line += state.right_shift ? "ПравShift" : "---------";
  if (!watching) line += "  (s - следить)";
  write_text(screen, shift_row, 1, line, text_attr);
}

void show_program_result(TextScreen& screen, bool started, int exit_code) {
  // Row 17 also holds glyphs E0 to EF on its left, so only the 39 cells from column 42 on are
  // blanked; clear_row would wipe those glyphs.
  screen.write_cells(program_row, colour_col, ' ', text_attr, platform::screen_cols - colour_col + 1);
  write_text(screen, program_row, colour_col,
             started ? "программа: код " + std::to_string(exit_code) : std::string("программа не запущена"), text_attr);
}

}  // namespace zeft::demo
