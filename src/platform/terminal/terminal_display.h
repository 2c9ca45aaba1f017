// The 80x25 text screen shown on a terminal through ncursesw. Every byte goes through the one
// glyph table of code page 866 (or, where the locale's character set lacks a glyph, through the
// terminal's line drawing or an ASCII stand-in); every attribute through the colour map. Only what
// changed is sent: cells that differ from the last screen shown go to curses, whose own update
// finds the fewest bytes. Curses writes them into memory, and each present sends them to the
// terminal with one write, so that the terminal never shows half a frame. The terminal's modes
// (raw input, no echo) are set and put back here, not by curses, which never sees the terminal.
//
// A terminal smaller than 80x25 shows one line asking to enlarge it instead of the screen; a larger
// one shows the screen centred in the border colour. The terminal is taken over at the first
// present (so a program that never draws never touches it) and can be given back and taken over
// again (around another program that runs on it). A hand-over to the next program of the course
// leaves it in the course's modes; that program takes it as it finds it.
#pragma once

#include <termios.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "platform/terminal/colour_map.h"
#include "platform/text_screen.h"

struct screen;

namespace zeft::platform {

class TerminalDisplay {
 public:
  // Reads the description of the terminal on the standard input and output (TERM). Throws
  // FrontendUnavailable, with one sentence for the learner, when either is no terminal or the
  // terminal cannot show a full screen.
  TerminalDisplay();
  ~TerminalDisplay();
  TerminalDisplay(const TerminalDisplay&) = delete;
  TerminalDisplay& operator=(const TerminalDisplay&) = delete;

  ColourDepth depth() const { return depth_; }
  // Whether the locale reads and writes UTF-8.
  bool utf8() const { return utf8_; }

  // Shows `screen` when it changed since the last present (everything after a resize or after the
  // terminal was given back). Takes the terminal over first when it is not held.
  void present(const TextScreen& screen);
  // The terminal changed size, or may have been used by another program: the next present
  // measures it again and draws everything.
  void resized() { size_changed_ = true; }
  // Gives the terminal back in its normal state: the alternate screen left, the cursor shown,
  // the attributes reset, the modes of the shell back. Safe to call at any time.
  void give_back();
  bool held() const { return state_ == State::held; }
  // Leaves the terminal in the course's modes and on its screen for the next program of the
  // course, which this one is about to become, and passes the shell's modes on to it.
  void hand_over();
  // The program before handed the terminal over in the course's modes: it is to be given back
  // at the end even if this program never draws.
  bool inherited() const { return inherited_; }
  // Rings the terminal's bell.
  void bell();

  // Called with true when the terminal is taken over and false when it is given back.
  void on_hold_change(std::function<void(bool)> listener) { hold_listener_ = std::move(listener); }
  // What a crash handler writes to give the terminal back, and the modes it puts back.
  const std::string& restore_sequence() const { return restore_sequence_; }
  const termios& shell_modes() const { return shell_modes_; }

 private:
  enum class State { closed, held, given_back };

  struct Glyph {
    wchar_t ch = L' ';
    unsigned int extra = 0;  // curses attribute bits the glyph needs (the alternate character set)
  };

  void take_over();
  void set_up_curses();
  // Raw input without echo: Ctrl+C, Ctrl+Z, Ctrl+S and Ctrl+Q are keys, not signals or flow
  // control.
  void enter_program_modes();
  // Sends what curses wrote since the last time to the terminal, in one write.
  void send_output();
  void build_glyphs();
  void measure();
  void draw_request();
  void draw_border(int border);
  void draw_cell(int row, int col, const Cell& cell);
  short pair_for(int fg, int bg) const;
  short border_pair(int border) const;

  State state_ = State::closed;
  screen* curses_ = nullptr;
  int output_fd_ = -1;  // the memory file curses writes into
  std::FILE* output_ = nullptr;
  std::string outgoing_;
  std::string term_;
  ColourDepth depth_ = ColourDepth::monochrome;
  bool utf8_ = false;
  bool cyrillic_ = false;  // the locale can show the request line in Russian
  bool inherited_ = false;
  std::string skip_once_;  // what the next output must not send (see take_over)
  termios shell_modes_{};
  std::string restore_sequence_;
  std::array<Glyph, 256> glyphs_{};
  std::array<bool, 256> locale_has_{};
  std::function<void(bool)> hold_listener_;

  bool size_changed_ = false;
  bool repaint_ = true;
  bool showing_request_ = false;
  int rows_ = 0;
  int cols_ = 0;
  int top_ = 0;   // where the 80x25 screen starts on the terminal
  int left_ = 0;
  TextScreen last_;
  std::uint64_t last_count_ = 0;
};

}  // namespace zeft::platform
