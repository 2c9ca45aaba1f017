// A real program in a pseudo-terminal, its output read back through libvterm: what a learner's
// terminal would show, the terminal's modes as the program left them, and the processes of the
// session. Waits are bounded (a program that never draws fails the test instead of hanging it).
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace zeft::reliability {

class PtySession {
 public:
  struct Options {
    std::filesystem::path folder;   // the course folder: the current directory of the program
    std::string program;            // "./ZEFT-1", ...
    int rows = 25;
    int cols = 80;
    std::vector<std::string> environment;  // added to TERM, LC_ALL and PATH
  };
  explicit PtySession(const Options& options);
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  pid_t pid() const { return pid_; }
  // Writes bytes as typed or pasted.
  void type(const std::string& bytes);
  // Reads what the program wrote for a while (the screen settles).
  void pump_for(std::chrono::milliseconds span);
  // Reads until the program has written nothing for `quiet` (it waits for a key then; a key typed
  // while it still draws may be discarded on purpose, as the course empties the type-ahead
  // before each question).
  void settle(std::chrono::milliseconds quiet = std::chrono::milliseconds(150));
  // Reads until `ready` holds or `limit` has passed; whether it holds.
  bool wait_until(const std::function<bool()>& ready, std::chrono::milliseconds limit = std::chrono::seconds(10));
  bool wait_for_text(const std::string& utf8, std::chrono::milliseconds limit = std::chrono::seconds(10));
  // Changes the terminal's size, as a window manager does (the program gets SIGWINCH).
  void resize(int rows, int cols);
  void signal(int sig);
  // Waits for the program to end (reading its output meanwhile); false when it did not in time.
  bool wait_exit(std::chrono::milliseconds limit = std::chrono::seconds(10));
  int exit_status() const { return status_; }  // as waitpid gives it

  // The screen as text rows (UTF-8, trailing blanks dropped).
  std::string row(int r) const;
  std::string screen_text() const;
  bool alternate_screen() const { return alt_screen_; }
  bool cursor_visible() const { return cursor_visible_; }
  const std::string& output() const { return output_; }
  // The terminal's line discipline as the program left it: canonical input and echo on.
  bool line_modes_restored() const;
  // Processes whose session is this program's (it leads the session of its terminal).
  std::vector<pid_t> session_processes() const;
  // The resident set's high-water mark of a process, in kB (0 when it is gone).
  static long peak_rss_kb(pid_t pid);

 private:
  void read_available(int timeout_ms);

  pid_t pid_ = -1;
  int master_ = -1;
  int status_ = -1;
  bool exited_ = false;
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  int rows_, cols_;
  bool alt_screen_ = false;
  bool cursor_visible_ = true;
  std::pair<bool*, bool*> props_{&alt_screen_, &cursor_visible_};
  std::string output_;
};

}  // namespace zeft::reliability
