/* The floor of the whole-program measurements: the least a C program linking only ncursesw does
 * for the same visible work. It draws a screen read from a dump of the course's own screen (text
 * and colours of every cell, and the cursor; see pty_probe dump), puts the cursor where the course
 * puts it, then echoes each typed letter there (Backspace takes the last one back) until F10.
 * Nothing else: no course, no learner, no sound.
 *
 *   floor SCREEN_DUMP
 *
 * The dump: a first line "cursor ROW COL VISIBLE", then per row one line of the row's text (UTF-8)
 * and one line of 80 cells as two hexadecimal digits each, foreground then background ("-" for
 * the terminal's default colour). */
#define _XOPEN_SOURCE_EXTENDED 1  // NOLINT(bugprone-reserved-identifier): ncursesw's wide API asks for it
#include <curses.h>
#include <locale.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

enum { rows = 25, cols = 80, field_length = 40 };

static int colour_of(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
  return -1;
}

/* The colour pair of a foreground and background, made at first use. */
static short pair_of(int fg, int bg) {
  static short pairs[17][17];
  static short made = 0;
  short* pair = &pairs[fg + 1][bg + 1];
  if (*pair == 0) {
    *pair = ++made;
    init_pair(*pair, (short)fg, (short)bg);
  }
  return *pair;
}

static int draw(const char* dump, int* cursor_row, int* cursor_col) {
  FILE* in = fopen(dump, "r");
  if (in == NULL) return -1;
  char line[4096];
  int visible = 1;
  if (fgets(line, sizeof line, in) == NULL || sscanf(line, "cursor %d %d %d", cursor_row, cursor_col, &visible) != 3) {
    fclose(in);
    return -1;
  }
  for (int row = 0; row < rows; ++row) {
    wchar_t text[cols + 1];
    char colours[2 * cols + 2];
    if (fgets(line, sizeof line, in) == NULL || fgets(colours, sizeof colours, in) == NULL) break;
    line[strcspn(line, "\n")] = '\0';
    const size_t length = mbstowcs(text, line, cols);
    if (length == (size_t)-1) break;
    for (size_t col = 0; col < length && col < cols; ++col) {
      const short pair = pair_of(colour_of(colours[2 * col]), colour_of(colours[2 * col + 1]));
      const wchar_t one[2] = {text[col], L'\0'};
      cchar_t cell;
      setcchar(&cell, one, A_NORMAL, pair, NULL);
      mvadd_wch(row, (int)col, &cell);
    }
  }
  fclose(in);
  curs_set(visible);
  return 0;
}

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: floor SCREEN_DUMP\n");
    return 2;
  }
  setlocale(LC_ALL, "");
  initscr();
  raw();
  noecho();
  keypad(stdscr, TRUE);
  set_escdelay(25);
  start_color();
  use_default_colors();
  int field_row = 0, field_col = 0;
  if (draw(argv[1], &field_row, &field_col) != 0) {
    endwin();
    fprintf(stderr, "floor: %s is no screen dump\n", argv[1]);
    return 1;
  }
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
    } else if (key >= ' ' && key < 127 && length < field_length) {
      mvaddch(field_row, field_col + length, (chtype)key);
      ++length;
    }
    refresh();
  }
  endwin();
  return 0;
}
