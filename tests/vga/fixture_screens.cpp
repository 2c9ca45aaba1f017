#include "fixture_screens.h"

#include <string>

#include "platform/code_page.h"

namespace zeft::platform {

namespace {

void write_text(TextScreen& s, int row, int col, const std::string& utf8, std::uint8_t attr) {
  const std::string bytes = to_cp866(utf8);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    s.write_cells(row, col + static_cast<int>(i), static_cast<std::uint8_t>(bytes[i]), attr);
  }
}

}  // namespace

TextScreen colour_fixture_screen() {
  TextScreen s;
  s.select_text_mode();
  s.set_border(1);
  // Every foreground on black, then every background behind white.
  for (int c = 0; c < 16; ++c) write_text(s, 1, 1 + 3 * c, "Ж" + std::to_string(c % 10), attribute_of(c, 0));
  for (int b = 0; b < 8; ++b) write_text(s, 2, 1 + 4 * b, " Ы ", attribute_of(15, b));
  // Line-drawing characters join through the ninth column; the vertical bar (179) does not.
  write_text(s, 4, 1, "┌──┬──┐ ╔══╦══╗ ███▀▀▄▄ │││ ░▒▓", attribute_of(14, 1));
  write_text(s, 5, 1, "└──┴──┘ ╚══╩══╝", attribute_of(11, 0));
  // Blinking text (bit 7) and ordinary text side by side.
  write_text(s, 7, 1, "Мигает", attribute_of(16 + 14, 4));
  write_text(s, 7, 8, "не мигает", attribute_of(14, 4));
  // All 256 glyphs, 64 a row.
  for (int i = 0; i < 256; ++i) {
    s.write_cells(9 + i / 64, 1 + i % 64, static_cast<std::uint8_t>(i), attribute_of(7, 0));
  }
  write_text(s, 14, 3, "ДОБРО ПОЖАЛОВАТЬ  В  ЗЕФТРОН", attribute_of(15, 1));
  write_text(s, 25, 1, "Нажмите любую клавишу", attribute_of(0, 7));
  s.locate(20, 10);
  s.show_cursor(true);
  return s;
}

TextScreen monochrome_fixture_screen() {
  TextScreen s;
  s.select_text_mode();
  write_text(s, 1, 1, "Обычный", 7);
  write_text(s, 2, 1, "Яркий", 15);
  write_text(s, 3, 1, "Инверсия", 112);
  write_text(s, 4, 1, "Мигает", 7 + 128);
  write_text(s, 5, 1, "Ярко мигает", 15 + 128);
  write_text(s, 6, 1, "Инверсия мигает", 112 + 128);
  write_text(s, 7, 1, "Подчёркнут", 1);
  write_text(s, 8, 1, "Невидимый", 0);
  write_text(s, 9, 1, "Синий фон", attribute_of(7, 1));
  s.locate(3, 4);  // over a reverse cell
  s.show_cursor(true);
  return s;
}

}  // namespace zeft::platform
