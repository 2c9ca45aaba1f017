// A program run in a pseudo-terminal whose output is read back through libvterm, a real terminal
// emulator library: what the learner would see, cell by cell, and the state the program leaves the
// terminal in.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace zeft::testing {

struct PtyOptions {
  int rows = 25;
  int cols = 80;
  // Settings for the program, beside TERM=xterm-256color and LC_ALL=C.UTF-8 (an empty value
  // removes the variable).
  std::vector<std::pair<std::string, std::string>> env;
  // The program's working folder (empty: this process's).
  std::string directory;
  // The program's arguments, after its name.
  std::vector<std::string> args;
};

struct ShownCell {
  char32_t ch = 0;
  int fg = -1;  // the indexed colour, -1 for the terminal's default
  int bg = -1;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool underline = false;
};

class PtySession {
 public:
  explicit PtySession(const std::string& program, PtyOptions options = {});
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  void send(std::string_view bytes);
  // Feeds the program's output to the emulator until `done` holds or `timeout` passes.
  bool wait_for(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // Waits until some row contains `text`.
  bool wait_for_text(std::string_view text, std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // Feeds output for a while, whatever comes.
  void settle(std::chrono::milliseconds span);
  // Feeds output until none has come for `quiet` (a frame is drawn whole).
  void settle_until_quiet(std::chrono::milliseconds quiet = std::chrono::milliseconds(100));

  // Row 1-based, as UTF-8, blanks at the end removed.
  std::string row_text(int row) const;
  std::string screen_text() const;
  ShownCell cell(int row, int col) const;
  // 1-based.
  int cursor_row() const;
  int cursor_col() const;
  bool cursor_visible() const { return cursor_visible_; }
  bool alternate_screen() const { return alternate_screen_; }
  int bells() const { return bells_; }
  // The pen the next character would be written with has no attribute and default colours.
  bool pen_reset() const;
  // The terminal's modes as the program left them.
  termios modes() const;

  void resize(int rows, int cols);
  // Tells the program the terminal has this size, leaving the emulator as it is (for sizes no
  // emulator should be made with).
  void report_size(int rows, int cols);
  // Flow control: while stopped, the terminal takes none of the program's output.
  void stop_output(bool stopped);
  void signal(int sig);
  // Closes the terminal as closing its window does: the kernel hangs the session up. Nothing can
  // be sent or read afterwards.
  void hang_up();
  pid_t pid() const { return pid_; }
  // Waits until the program has stopped (job control), reading its output meanwhile.
  bool wait_stopped(std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // Waits for the program to end (and reads the rest of its output); its wait status.
  std::optional<int> wait_exit(std::chrono::milliseconds timeout = std::chrono::seconds(10));

 private:
  bool read_output(int timeout_ms);

  pid_t pid_ = -1;
  int master_ = -1;
  int slave_ = -1;  // held open, so that the terminal's modes outlive the program
  int rows_;
  int cols_;
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  bool alternate_screen_ = false;
  bool cursor_visible_ = true;
  int bells_ = 0;
  std::optional<int> status_;

  friend struct PtyCallbacks;
};

}  // namespace zeft::testing
