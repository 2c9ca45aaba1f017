#include "platform/terminal/terminal_display.h"

#include <langinfo.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string_view>

#include "platform/code_page.h"
#include "platform/open_frontend.h"
#include "platform/posix/shell_modes.h"
#include "platform/terminal/glyph_fallback.h"
#include "platform/terminal/terminfo_probe.h"

// Last, and without its macro forms of functions, which would take over names such as border().
#define NCURSES_NOMACROS
#include <curses.h>

namespace zeft::platform {

namespace {

bool locale_shows(char32_t ch) {
  std::mbstate_t state{};
  char bytes[MB_LEN_MAX];
  const auto wc = static_cast<wchar_t>(ch);
  return std::wcrtomb(bytes, wc, &state) != static_cast<std::size_t>(-1) && ::wcwidth(wc) == 1;
}

// The size of the terminal on the standard output (curses' idea of it when it cannot be read).
void terminal_size(int& rows, int& cols) {
  winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    rows = size.ws_row;
    cols = size.ws_col;
  } else {
    rows = LINES;
    cols = COLS;
  }
}

constexpr short border_pair_base = 129;

}  // namespace

TerminalDisplay::TerminalDisplay() {
  if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
    throw FrontendUnavailable(
        "Курс работает только в терминале: запустите его в окне терминала, без перенаправления "
        "ввода и вывода.");
  }
  std::setlocale(LC_CTYPE, "");
  utf8_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;

  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') {
    throw FrontendUnavailable(
        "Тип терминала не задан (переменная TERM пуста), и курс не может рисовать на нём экран.");
  }
  term_ = term;
  const auto probe = probe_terminfo(term_, STDOUT_FILENO);
  if (!probe) {
    throw FrontendUnavailable("Терминал «" + term_ +
                              "» неизвестен системе (переменная TERM), и курс не может рисовать на "
                              "нём экран.");
  }
  restore_sequence_ = probe->restore_sequence;
  if (!probe->addressable) {
    throw FrontendUnavailable("Терминал «" + term_ +
                              "» не умеет ставить курсор в любое место экрана, а курсу нужен "
                              "полноэкранный терминал.");
  }

  // NO_COLOR (set and not empty) asks for no colours: the course then runs as on a monochrome
  // adapter.
  const char* no_colour = std::getenv("NO_COLOR");
  const bool colour_refused = no_colour != nullptr && *no_colour != '\0';
  if (colour_refused || !probe->sets_colours || probe->colours < 8 || probe->pairs < 64) {
    depth_ = ColourDepth::monochrome;
  } else if (probe->colours >= 16 && probe->pairs >= border_pair_base + 8) {
    depth_ = ColourDepth::sixteen;
  } else {
    depth_ = ColourDepth::eight;
  }

  for (std::size_t b = 0; b < 256; ++b) locale_has_[b] = locale_shows(cp866_glyphs[b]);
  cyrillic_ = locale_shows(U'Ж') && locale_shows(U'ы');
  termios now{};
  ::tcgetattr(STDIN_FILENO, &now);
  shell_modes_ = shell_modes_of(STDIN_FILENO).value_or(now);
  // Handed over by another program of the course: the terminal is the course's already.
  inherited_ = !same_modes(shell_modes_, now);
}

TerminalDisplay::~TerminalDisplay() {
  give_back();
  if (curses_ != nullptr) delscreen(curses_);
  if (output_ != nullptr) std::fclose(output_);
}

void TerminalDisplay::take_over() {
  if (state_ == State::held) return;
  if (state_ == State::closed) {
    output_fd_ = ::memfd_create("zeft-terminal-output", MFD_CLOEXEC);
    if (output_fd_ < 0) return;
    output_ = ::fdopen(output_fd_, "w");
    if (output_ == nullptr) {
      ::close(output_fd_);
      output_fd_ = -1;
      return;
    }
    curses_ = newterm(term_.c_str(), output_, stdin);
    if (curses_ == nullptr) return;
    set_term(curses_);
    set_up_curses();
    build_glyphs();
    // The program before left the terminal on the alternate screen: entering it again would save
    // the cursor and pen of that screen over the shell's, which the end puts back.
    const char* enter = tigetstr(const_cast<char*>("smcup"));
    if (inherited_ && enter != nullptr && enter != reinterpret_cast<char*>(-1)) skip_once_ = enter;
  }
  // After endwin, the next update enters the alternate screen again and repaints all of it; the
  // modes are set with the measuring.
  state_ = State::held;
  inherited_ = false;
  repaint_ = true;
  size_changed_ = true;
  if (hold_listener_) hold_listener_(true);
}

void TerminalDisplay::enter_program_modes() {
  const termios modes = course_modes(shell_modes_);
  ::tcsetattr(STDIN_FILENO, TCSADRAIN, &modes);
}

void TerminalDisplay::send_output() {
  std::fflush(output_);
  const off_t length = ::lseek(output_fd_, 0, SEEK_CUR);
  if (length <= 0) return;
  outgoing_.resize(static_cast<std::size_t>(length));
  const ssize_t got = ::pread(output_fd_, outgoing_.data(), outgoing_.size(), 0);
  ::ftruncate(output_fd_, 0);
  ::lseek(output_fd_, 0, SEEK_SET);
  std::string_view rest(outgoing_.data(), got > 0 ? static_cast<std::size_t>(got) : 0);
  if (!skip_once_.empty()) {
    const auto at = rest.find(skip_once_);
    if (at != std::string_view::npos) {
      outgoing_.erase(at, skip_once_.size());
      rest = std::string_view(outgoing_.data(), rest.size() - skip_once_.size());
    }
    skip_once_.clear();
  }
  while (!rest.empty()) {
    const ssize_t n = ::write(STDOUT_FILENO, rest.data(), rest.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // the terminal is gone: nothing to show it on
    rest.remove_prefix(static_cast<std::size_t>(n));
  }
}

void TerminalDisplay::set_up_curses() {
  // Curses' own idea of the modes (it cannot set them on its memory file): no line-feed
  // translation, 8-bit input. Keys are read and decoded by the keyboard, never by curses.
  raw();
  noecho();
  nonl();
  keypad(stdscr, FALSE);
  meta(stdscr, TRUE);
  typeahead(-1);
  intrflush(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  leaveok(stdscr, FALSE);
  idlok(stdscr, TRUE);
  if (depth_ == ColourDepth::monochrome) return;
  start_color();
  // With 16 colours every combination has a pair of its own. With 8 there are only 64 pairs, and
  // pair 0 must serve too: it is made white on black, whatever the terminal's own colours are.
  if (depth_ == ColourDepth::eight) assume_default_colors(COLOR_WHITE, COLOR_BLACK);
  const int fgs = depth_ == ColourDepth::sixteen ? 16 : 8;
  for (int bg = 0; bg < 8; ++bg) {
    for (int fg = 0; fg < fgs; ++fg) {
      const short pair = pair_for(fg, bg);
      if (pair != 0) init_pair(pair, static_cast<short>(fg), static_cast<short>(bg));
    }
  }
  if (depth_ == ColourDepth::sixteen) {
    for (int bg = 8; bg < 16; ++bg) {
      init_pair(static_cast<short>(border_pair_base + bg - 8), COLOR_WHITE, static_cast<short>(bg));
    }
  }
}

void TerminalDisplay::build_glyphs() {
  for (std::size_t b = 0; b < 256; ++b) {
    Glyph& glyph = glyphs_[b];
    if (locale_has_[b]) {
      glyph.ch = static_cast<wchar_t>(cp866_glyphs[b]);
      continue;
    }
    const GlyphFallback fallback = glyph_fallback(static_cast<std::uint8_t>(b));
    const chtype line = fallback.line_drawing != 0
                            ? NCURSES_ACS(static_cast<unsigned char>(fallback.line_drawing))
                            : 0;
    if (line & A_ALTCHARSET) {
      glyph.ch = static_cast<wchar_t>(line & A_CHARTEXT);
      glyph.extra = static_cast<unsigned int>(line & A_ATTRIBUTES);
    } else {
      glyph.ch = static_cast<wchar_t>(fallback.ascii);
    }
  }
}

short TerminalDisplay::pair_for(int fg, int bg) const {
  switch (depth_) {
    case ColourDepth::sixteen: return static_cast<short>(1 + fg + 16 * bg);
    case ColourDepth::eight: {
      // 64 combinations in pairs 0-63: pair 0 is white on black, so black on black takes its
      // place 7.
      const int index = fg + 8 * bg;
      return static_cast<short>(index == 7 ? 0 : index == 0 ? 7 : index);
    }
    case ColourDepth::monochrome: break;
  }
  return 0;
}

short TerminalDisplay::border_pair(int border) const {
  const int colour = border_colour(border, depth_);
  if (depth_ == ColourDepth::sixteen && colour >= 8) return static_cast<short>(border_pair_base + colour - 8);
  return pair_for(COLOR_WHITE, colour);
}

void TerminalDisplay::measure() {
  int rows = 0;
  int cols = 0;
  terminal_size(rows, cols);
  if (rows != LINES || cols != COLS) resize_term(rows, cols);
  rows_ = LINES;
  cols_ = COLS;
  top_ = rows_ > screen_rows ? (rows_ - screen_rows) / 2 : 0;
  left_ = cols_ > screen_cols ? (cols_ - screen_cols) / 2 : 0;
  size_changed_ = false;
  repaint_ = true;
}

void TerminalDisplay::present(const TextScreen& screen) {
  take_over();
  if (state_ != State::held) return;
  if (size_changed_) {
    // Another program may have used the terminal meanwhile (while this one was stopped, say).
    enter_program_modes();
    measure();
  }

  if (rows_ < screen_rows || cols_ < screen_cols) {
    if (repaint_ || !showing_request_) {
      draw_request();
      showing_request_ = true;
      repaint_ = false;
      curs_set(0);
      doupdate();
      send_output();
    }
    return;
  }
  if (showing_request_) {
    showing_request_ = false;
    repaint_ = true;
  }
  if (!repaint_ && screen.change_count() == last_count_) return;

  if (repaint_) {
    werase(stdscr);
    clearok(curscr, TRUE);
    draw_border(screen.border());
  } else if (screen.border() != last_.border()) {
    draw_border(screen.border());
  }
  for (int row = 1; row <= screen_rows; ++row) {
    for (int col = 1; col <= screen_cols; ++col) {
      const Cell cell = screen.cell(row, col);
      if (repaint_ || !(last_.cell(row, col) == cell)) draw_cell(row, col, cell);
    }
  }
  wmove(stdscr, top_ + screen.cursor_row() - 1, left_ + screen.cursor_col() - 1);
  wnoutrefresh(stdscr);
  doupdate();
  curs_set(screen.cursor_visible() ? 1 : 0);
  send_output();

  last_ = screen;
  last_count_ = screen.change_count();
  repaint_ = false;
}

void TerminalDisplay::draw_cell(int row, int col, const Cell& cell) {
  const CellLook look = look_of(cell.attr, depth_);
  attr_t attrs = A_NORMAL;
  if (look.bold) attrs |= A_BOLD;
  if (look.blink) attrs |= A_BLINK;
  if (look.reverse) attrs |= A_REVERSE;
  if (look.underline) attrs |= A_UNDERLINE;
  const Glyph& glyph = glyphs_[cell.ch];
  wchar_t text[2] = {look.hidden ? L' ' : glyph.ch, L'\0'};
  if (!look.hidden) attrs |= glyph.extra;
  cchar_t shown;
  setcchar(&shown, text, attrs, pair_for(look.fg, look.bg), nullptr);
  mvwadd_wch(stdscr, top_ + row - 1, left_ + col - 1, &shown);
}

void TerminalDisplay::draw_border(int border) {
  if (rows_ <= screen_rows && cols_ <= screen_cols) return;
  cchar_t blank;
  const wchar_t text[2] = {L' ', L'\0'};
  setcchar(&blank, text, A_NORMAL, border_pair(border), nullptr);
  for (int y = 0; y < rows_; ++y) {
    const bool inside_rows = y >= top_ && y < top_ + screen_rows;
    for (int x = 0; x < cols_; ++x) {
      if (inside_rows && x >= left_ && x < left_ + screen_cols) {
        x = left_ + screen_cols - 1;
        continue;
      }
      mvwadd_wch(stdscr, y, x, &blank);
    }
  }
}

void TerminalDisplay::draw_request() {
  const std::wstring size = std::to_wstring(cols_) + L"x" + std::to_wstring(rows_);
  const std::wstring line = cyrillic_ ? L"Увеличьте окно терминала до 80x25 (сейчас " + size + L")"
                                      : L"Please enlarge the terminal to 80x25 (now " + size + L")";
  wattr_set(stdscr, A_NORMAL, 0, nullptr);
  werase(stdscr);
  clearok(curscr, TRUE);
  const int width = static_cast<int>(line.size()) < cols_ ? static_cast<int>(line.size()) : cols_;
  mvwaddnwstr(stdscr, rows_ / 2, (cols_ - width) / 2, line.c_str(), width);
  wnoutrefresh(stdscr);
}

void TerminalDisplay::hand_over() {
  // The image of this program goes with the exec; a failed exec still gives the terminal back.
  if (state_ == State::held || inherited_) pass_on_shell_modes(shell_modes_);
}

void TerminalDisplay::give_back() {
  skip_once_.clear();
  if (inherited_) {
    // Taken over from the program before, never drawn on: nothing of curses to end.
    inherited_ = false;
    if (hold_listener_) hold_listener_(false);
    [[maybe_unused]] auto ignored = ::write(STDOUT_FILENO, restore_sequence_.data(), restore_sequence_.size());
    ::tcsetattr(STDIN_FILENO, TCSADRAIN, &shell_modes_);
    state_ = State::given_back;
    return;
  }
  if (state_ != State::held) return;
  if (hold_listener_) hold_listener_(false);
  endwin();
  send_output();
  ::tcsetattr(STDIN_FILENO, TCSADRAIN, &shell_modes_);
  state_ = State::given_back;
}

void TerminalDisplay::bell() {
  if (state_ == State::held) {
    beep();
    send_output();
  } else {
    [[maybe_unused]] auto ignored = ::write(STDOUT_FILENO, "\a", 1);
  }
}

}  // namespace zeft::platform
