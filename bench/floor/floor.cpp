// The floor of the whole-program measurements: the least an ncurses program can do for the same
// job. It draws one full 80x25 screen in colour, then echoes each typed letter at a field (Backspace
// takes the last one back) until F10. Nothing else: no files, no course, no sound.
#include <curses.h>

#include <clocale>
#include <string>

int main() {
  std::setlocale(LC_ALL, "");
  initscr();
  raw();
  noecho();
  keypad(stdscr, TRUE);
  set_escdelay(25);
  start_color();
  init_pair(1, COLOR_YELLOW, COLOR_BLUE);
  init_pair(2, COLOR_WHITE, COLOR_BLUE);
  bkgd(COLOR_PAIR(2));
  for (int row = 0; row < 25; ++row) {
    attrset(COLOR_PAIR(row % 2 ? 1 : 2));
    std::string line = "  Floor " + std::to_string(row + 1) + ": ";
    while (line.size() < 80) line += static_cast<char>('a' + line.size() % 26);
    mvaddnstr(row, 0, line.c_str(), 80);
  }
  const int field_row = 13, field_col = 19;
  int length = 0;
  move(field_row, field_col);
  refresh();
  for (;;) {
    const int key = getch();
    if (key == KEY_F(10) || key == ERR) break;
    if (key == KEY_BACKSPACE || key == 127 || key == 8) {
      if (length > 0) {
        --length;
        mvaddch(field_row, field_col + length, ' ');
        move(field_row, field_col + length);
      }
    } else if (key >= ' ' && key < 127 && length < 40) {
      mvaddch(field_row, field_col + length, static_cast<chtype>(key));
      ++length;
    }
    refresh();
  }
  endwin();
  return 0;
}
