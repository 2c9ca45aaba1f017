// The 80x25 text screen shown on a terminal. Every byte goes through the one glyph table of code
// page 866 (or, where the locale's character set lacks a glyph, through the terminal's line
// drawing or an ASCII stand-in); every attribute through the colour map. What to send is worked out
// by draw_frame from the frame last sent and the new screen; this class owns the terminal: its
// modes (raw input, no echo), the alternate screen, its size, and the writes, one a present.
//
// The writes go through a non-blocking descriptor of their own: a terminal that stops reading
// (flow control, a full buffer) holds a present only until a signal asks the run to end.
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
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/terminal/colour_map.h"
#include "platform/terminal/terminal_caps.h"
#include "platform/terminal/terminal_output.h"
#include "platform/text_screen.h"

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
  // Whether the last present showed the request to enlarge the terminal instead of the screen.
  bool hidden() const { return shown_ && shown_->request; }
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
  // A write the terminal does not take waits for it, or for `wake_fd` to become readable and
  // `give_up` to say the run ends (the rest of the frame is then dropped). `drain` empties it.
  void interrupt_writes(int wake_fd, std::function<void()> drain, std::function<bool()> give_up);
  // What a crash handler writes to give the terminal back, and the modes it puts back.
  const std::string& restore_sequence() const { return restore_sequence_; }
  const termios& shell_modes() const { return shell_modes_; }
  // Where the display writes (a crash handler's write must not block either).
  int output_fd() const { return output_fd_; }

 private:
  enum class State { closed, held, given_back };

  void take_over();
  // Raw input without echo: Ctrl+C, Ctrl+Z, Ctrl+S and Ctrl+Q are keys, not signals or flow
  // control.
  void enter_program_modes();
  void open_output();
  // Writes all of `bytes`; false when the terminal is gone or the run ends before it took them.
  bool send(std::string_view bytes);
  void build_glyphs(const std::string& acsc);
  void measure();

  State state_ = State::closed;
  int output_fd_ = -1;
  bool own_output_ = false;
  std::string term_;
  ColourDepth depth_ = ColourDepth::monochrome;
  bool utf8_ = false;
  bool inherited_ = false;
  termios shell_modes_{};
  std::string restore_sequence_;
  TerminalCaps caps_;
  TerminalSize described_size_{screen_rows, screen_cols};
  std::function<void(bool)> hold_listener_;
  int wake_fd_ = -1;
  std::function<void()> drain_wake_;
  std::function<bool()> give_up_;

  bool size_changed_ = false;
  bool stalled_ = false;  // the last write was given up: the terminal's state is unknown
  std::string prefix_;    // sent before the next frame (entering the alternate screen)
  TerminalSize size_;
  std::optional<ShownFrame> shown_;
  std::uint64_t last_count_ = 0;
};

}  // namespace zeft::platform
