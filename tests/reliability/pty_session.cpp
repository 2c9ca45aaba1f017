/*
 * Forks a child onto a pseudo-terminal, feeds what it writes into a libvterm screen, and answers
 * questions about that screen, the line modes and the child's session. Output comes in through
 * read_available alone, which the waits and type call; nothing reads in the background, so row,
 * screen_text and the flags show what has been pumped so far. A caller therefore waits or settles
 * before it inspects.
 */
#include "pty_session.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vterm.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace zeft::reliability {

namespace {

// The lead byte holds the length mark and the top bits, each later byte six more: U+041F is below
// 0x800, so it gives 0xC0 | 0x10 = 0xD0, then 0x80 | 0x1F = 0x9F.
std::string utf8_of(std::uint32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

// The user pointer is the session's props_, so these writes land in its own alt_screen_ and
// cursor_visible_.
int settermprop_thunk(VTermProp prop, VTermValue* value, void* user) {
  auto* flags = static_cast<std::pair<bool*, bool*>*>(user);
  if (prop == VTERM_PROP_ALTSCREEN) *flags->first = value->boolean != 0;
  if (prop == VTERM_PROP_CURSORVISIBLE) *flags->second = value->boolean != 0;
  return 1;
}

}  // namespace

PtySession::PtySession(const Options& options) : rows_(options.rows), cols_(options.cols) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows_);
  size.ws_col = static_cast<unsigned short>(cols_);
  // The size goes in with the fork, so the program finds it set from the start. The child also
  // leads a new session, which session_processes relies on.
  pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) throw std::runtime_error("forkpty failed");
  if (pid_ == 0) {
    // Done before execv, since a relative program such as ./ZEFT-1 is looked up from here.
    // Failures leave by _exit, so the forked copy of the test runs no exit handlers.
    if (::chdir(options.folder.c_str()) != 0) ::_exit(126);
    ::setenv("TERM", "xterm-256color", 1);
    ::setenv("LC_ALL", "C.UTF-8", 1);
    ::unsetenv("NO_COLOR");
    ::unsetenv("ZEFT_DISPLAY");
    // No sound device: the speaker falls back to the terminal's bell.
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Applied after the defaults, so an entry can override them. The first '=' splits: A=b=c sets
    // A to b=c.
    for (const std::string& entry : options.environment) {
      const auto eq = entry.find('=');
      ::setenv(entry.substr(0, eq).c_str(), entry.substr(eq + 1).c_str(), 1);
    }
    char* const argv[] = {const_cast<char*>(options.program.c_str()), nullptr};
    ::execv(options.program.c_str(), argv);
    ::_exit(127);
  }
  ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
  vt_ = vterm_new(rows_, cols_);
  vterm_set_utf8(vt_, 1);
  screen_ = vterm_obtain_screen(vt_);
  // libvterm keeps a pointer to this table, so it must outlive the constructor; props_ tells the
  // sessions that share it apart.
  static VTermScreenCallbacks callbacks{};
  callbacks.settermprop = settermprop_thunk;
  vterm_screen_set_callbacks(screen_, &callbacks, &props_);
  // Without an alternate buffer libvterm refuses the switch to it, and alt_screen_ would stay
  // false.
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);
}

PtySession::~PtySession() {
  // Once wait_exit has reaped the child, its pid may belong to another process, so it must not be
  // signalled here.
  if (!exited_ && pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  // Whatever the session left (a program it started), it goes with the test.
  for (pid_t p : session_processes()) ::kill(p, SIGKILL);
  if (master_ >= 0) ::close(master_);
  if (vt_) vterm_free(vt_);
}

void PtySession::read_available(int timeout_ms) {
  pollfd fd{master_, POLLIN, 0};
  if (::poll(&fd, 1, timeout_ms) <= 0) return;
  char buffer[4096];
  // The descriptor is non-blocking, so the loop drains what is there and ends at EAGAIN, or at the
  // error Linux gives once the program's side is closed.
  for (;;) {
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n <= 0) return;
    output_.append(buffer, static_cast<std::size_t>(n));
    vterm_input_write(vt_, buffer, static_cast<std::size_t>(n));
  }
}

void PtySession::type(const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    // The terminal may take part of the bytes, or none while its input queue is full (EAGAIN);
    // done marks where the next try goes on.
    const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
      return;
    }
    read_available(1);  // a terminal keeps reading while a long paste goes in
  }
}

void PtySession::pump_for(std::chrono::milliseconds span) {
  const auto until = std::chrono::steady_clock::now() + span;
  while (std::chrono::steady_clock::now() < until) read_available(5);
}

void PtySession::settle(std::chrono::milliseconds quiet) {
  // A program that keeps drawing never falls quiet, so after five seconds this returns all the
  // same, without telling the caller.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  std::size_t seen = output_.size();
  auto quiet_since = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() < give_up) {
    read_available(5);
    if (output_.size() != seen) {
      seen = output_.size();
      quiet_since = std::chrono::steady_clock::now();
    } else if (std::chrono::steady_clock::now() - quiet_since >= quiet) {
      return;
    }
  }
}

bool PtySession::wait_until(const std::function<bool()>& ready, std::chrono::milliseconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  for (;;) {
    read_available(10);
    // Tested before the deadline, so the condition gets a look even with a limit of zero.
    if (ready()) return true;
    if (std::chrono::steady_clock::now() >= until) return false;
  }
}

bool PtySession::wait_for_text(const std::string& utf8, std::chrono::milliseconds limit) {
  // Rows are joined with line breaks, so a text that wraps onto the next row is not found.
  return wait_until([&] { return screen_text().find(utf8) != std::string::npos; }, limit);
}

void PtySession::resize(int rows, int cols) {
  rows_ = rows;
  cols_ = cols;
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(cols);
  ::ioctl(master_, TIOCSWINSZ, &size);
  vterm_set_size(vt_, rows, cols);
}

void PtySession::signal(int sig) { ::kill(pid_, sig); }

bool PtySession::wait_exit(std::chrono::milliseconds limit) {
  if (exited_) return true;
  const auto until = std::chrono::steady_clock::now() + limit;
  for (;;) {
    read_available(10);
    // WNOHANG keeps the loop reading: a program blocked on a full terminal could otherwise never
    // reach its end.
    const pid_t got = ::waitpid(pid_, &status_, WNOHANG);
    if (got == pid_) {
      exited_ = true;
      pump_for(std::chrono::milliseconds(20));  // the last bytes it wrote
      return true;
    }
    if (std::chrono::steady_clock::now() >= until) return false;
  }
}

std::string PtySession::row(int r) const {
  std::string out;
  for (int c = 0; c < cols_; ++c) {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{r - 1, c}, &cell);
    if (cell.chars[0] == 0) {
      out += ' ';
    } else {
      for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) out += utf8_of(cell.chars[i]);
    }
    // A double-width character covers two cells: found at c = 10, it moves c to 11, and the loop
    // goes on at 12.
    if (cell.width > 1) c += cell.width - 1;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string PtySession::screen_text() const {
  std::string out;
  for (int r = 1; r <= rows_; ++r) out += row(r) + "\n";
  return out;
}

bool PtySession::line_modes_restored() const {
  termios modes{};
  // The master sees the same settings the program changed on its side, so they can be read after
  // it has ended.
  if (::tcgetattr(master_, &modes) != 0) return false;
  return (modes.c_lflag & ICANON) != 0 && (modes.c_lflag & ECHO) != 0 && (modes.c_lflag & ISIG) != 0;
}

std::vector<pid_t> PtySession::session_processes() const {
  std::vector<pid_t> found;
  if (pid_ <= 0) return found;
  DIR* proc = ::opendir("/proc");
  if (!proc) return found;
  while (dirent* entry = ::readdir(proc)) {
    const pid_t p = static_cast<pid_t>(std::atoi(entry->d_name));
    if (p <= 0) continue;
    std::ifstream stat("/proc/" + std::string(entry->d_name) + "/stat");
    std::string line;
    std::getline(stat, line);
    // pid (comm) state ppid pgrp session ...: the name may hold blanks, so read after the ')'.
    const auto close = line.rfind(')');
    // A process that ended since readdir leaves the line empty and is skipped here.
    if (close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 2));
    char state = 0;
    long ppid = 0, pgrp = 0, session = 0;
    rest >> state >> ppid >> pgrp >> session;
    if (session == pid_ && state != 'Z') found.push_back(p);
  }
  ::closedir(proc);
  return found;
}

long PtySession::peak_rss_kb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    // atol starts behind the six characters of the label and stops at the unit: "VmHWM: 5120 kB"
    // gives 5120.
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return 0;
}

}  // namespace zeft::reliability
