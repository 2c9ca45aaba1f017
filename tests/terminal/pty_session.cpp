/*
 * Runs a program on a pseudo-terminal and keeps an emulated screen of what it draws, so that tests
 * can type, wait and look. Bytes sent go to the master side; the program's output comes back
 * through read_output, which feeds the emulator and returns the emulator's own replies to the
 * program. The screen therefore changes only while some method is reading, and the waiting methods
 * all read as they wait. The child's wait status can be collected only once, so it is kept in
 * status_, which later waits and the destructor consult.
 */
#include "pty_session.h"

#include "platform/code_page.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace zeft::testing {

// The emulator calls these with the session's address as user data, so the session must stay at
// the same address while its emulator lives. Returning 1 tells libvterm that the event was
// handled.
struct PtyCallbacks {
  static int settermprop(VTermProp prop, VTermValue* value, void* user) {
    auto* session = static_cast<PtySession*>(user);
    if (prop == VTERM_PROP_ALTSCREEN) session->alternate_screen_ = value->boolean != 0;
    if (prop == VTERM_PROP_CURSORVISIBLE) session->cursor_visible_ = value->boolean != 0;
    return 1;
  }
  static int bell(void* user) {
    ++static_cast<PtySession*>(user)->bells_;
    return 1;
  }
};

namespace {

VTermScreenCallbacks screen_callbacks() {
  VTermScreenCallbacks callbacks{};
  callbacks.settermprop = PtyCallbacks::settermprop;
  callbacks.bell = PtyCallbacks::bell;
  return callbacks;
}

// libvterm keeps the pointer to this table and does not copy it, so it needs static lifetime.
const VTermScreenCallbacks callbacks = screen_callbacks();

// Gives the palette index, or -1 for the terminal's default colour. The default is tested first
// because it is a flag beside the colour's kind, and a default colour may carry an index or RGB
// value too.
int colour_index(const VTermColor& colour, bool foreground) {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour)) return -1;
  if (VTERM_COLOR_IS_INDEXED(&colour)) return colour.indexed.idx;
  return -2;  // a direct colour: not what the front-end sends
}

}  // namespace

PtySession::PtySession(const std::string& program, PtyOptions options) : rows_(options.rows), cols_(options.cols) {
  // The environment is made before the fork: the child only calls exec.
  std::vector<std::pair<std::string, std::string>> settings = {
      {"TERM", "xterm-256color"}, {"LC_ALL", "C.UTF-8"}, {"NO_COLOR", ""}, {"ZEFT_DISPLAY", ""}};
  for (auto& setting : options.env) settings.push_back(setting);
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string_view entry(*e);
    const auto name = entry.substr(0, entry.find('='));
    bool replaced = false;
    for (const auto& setting : settings) replaced = replaced || setting.first == name;
    // An inherited variable is dropped as soon as any setting names it, even one whose value is
    // empty.
    if (!replaced) env.emplace_back(entry);
  }
  // A later setting of the same name wins.
  for (std::size_t i = 0; i < settings.size(); ++i) {
    const auto& [name, value] = settings[i];
    bool overridden = false;
    for (std::size_t j = i + 1; j < settings.size(); ++j) overridden = overridden || settings[j].first == name;
    // An empty value adds nothing, and the inherited entry is already gone, so such a setting
    // unsets the variable.
    if (!overridden && !value.empty()) env.push_back(name + "=" + value);
  }
  std::vector<char*> envp;
  // These pointers lead into the strings of env, which must not change from here until the exec.
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string path = program;
  std::vector<char*> argv = {path.data()};
  for (auto& arg : options.args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows_);
  size.ws_col = static_cast<unsigned short>(cols_);
  // The child starts with the slave side as its controlling terminal and standard streams, and the
  // size is already set when it first asks.
  pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) throw std::runtime_error(std::string("forkpty: ") + std::strerror(errno));
  if (pid_ == 0) {
    // The program starts as from a terminal's shell, whatever this process was started with (a
    // background job of a script ignores SIGINT and SIGQUIT, for instance).
    for (int sig = 1; sig < NSIG; ++sig) {
      if (sig != SIGKILL && sig != SIGSTOP) ::signal(sig, SIG_DFL);
    }
    // A blocked signal mask survives exec just as ignored signals do, so it is cleared as well.
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    // The child leaves through _exit so that it does not run the parent's exit handlers or flush
    // its copied buffers. Status 126 means the folder could not be entered, 127 that the program
    // could not be started.
    if (!options.directory.empty() && ::chdir(options.directory.c_str()) != 0) ::_exit(126);
    ::execve(path.c_str(), argv.data(), envp.data());
    ::_exit(127);
  }
  // A slave descriptor of our own lets modes() read the settings even after the program has ended,
  // and keeps reads of the master from failing once the child closes its side. O_NOCTTY keeps it
  // from becoming the test's controlling terminal.
  slave_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY | O_CLOEXEC);

  vt_ = vterm_new(rows_, cols_);
  vterm_set_utf8(vt_, 1);
  screen_ = vterm_obtain_screen(vt_);
  vterm_screen_enable_altscreen(screen_, 1);
  // The callbacks go in before the reset, so that property changes reported by the reset already
  // reach the session.
  vterm_screen_set_callbacks(screen_, &callbacks, this);
  vterm_screen_reset(screen_, 1);
}

PtySession::~PtySession() {
  // A known status means the child was already collected; its process number may belong to another
  // process by now and must not be signalled.
  if (!status_ && pid_ > 0) {
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  if (master_ >= 0) ::close(master_);
  if (slave_ >= 0) ::close(slave_);
  if (vt_ != nullptr) vterm_free(vt_);
}

void PtySession::send(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(master_, bytes.data(), bytes.size());
    // A failed write ends the sending quietly and the rest is dropped, for instance after hang_up.
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// Handles at most one buffer of output and returns true only if some arrived. After hang_up the
// descriptor is -1, which poll ignores, so the call just waits out its time and the loops built on
// it keep their pace.
bool PtySession::read_output(int timeout_ms) {
  pollfd fd{master_, POLLIN, 0};
  if (::poll(&fd, 1, timeout_ms) <= 0 || !(fd.revents & POLLIN)) return false;
  char buffer[4096];
  const ssize_t n = ::read(master_, buffer, sizeof buffer);
  if (n <= 0) return false;
  vterm_input_write(vt_, buffer, static_cast<std::size_t>(n));
  // Answers of the emulator (to queries of the terminal's state) go back to the program.
  char reply[256];
  for (std::size_t got; (got = vterm_output_read(vt_, reply, sizeof reply)) > 0;) {
    send(std::string_view(reply, got));
  }
  return true;
}

// The condition is tested before the deadline, so it is tried at least once even with a zero
// timeout, and output from the last read still counts.
bool PtySession::wait_for(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    read_output(20);
  }
  return true;
}

// Rows are joined by newlines, so a text that wraps onto the next row is not found.
bool PtySession::wait_for_text(std::string_view text, std::chrono::milliseconds timeout) {
  return wait_for([&] { return screen_text().find(text) != std::string::npos; }, timeout);
}

void PtySession::settle(std::chrono::milliseconds span) {
  const auto deadline = std::chrono::steady_clock::now() + span;
  while (std::chrono::steady_clock::now() < deadline) read_output(10);
}

// Each piece of output starts the quiet span anew; the ten seconds stop a program that never falls
// silent from holding the test.
void PtySession::settle_until_quiet(std::chrono::milliseconds quiet) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (read_output(static_cast<int>(quiet.count())) && std::chrono::steady_clock::now() < give_up) {
  }
}

std::string PtySession::row_text(int row) const {
  std::string text;
  for (int col = 1; col <= cols_; ++col) {
    // An untouched cell holds 0 and is read as a space; trailing spaces are then cut, so expected
    // texts need no padding.
    const auto shown = cell(row, col);
    platform::append_utf8(text, shown.ch == 0 ? U' ' : shown.ch);
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string PtySession::screen_text() const {
  std::string text;
  for (int row = 1; row <= rows_; ++row) text += row_text(row) + "\n";
  return text;
}

ShownCell PtySession::cell(int row, int col) const {
  // Rows and columns count from 1 here and from 0 in libvterm. Only the cell's first code point is
  // kept, so combining marks are left out.
  VTermScreenCell raw{};
  vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &raw);
  ShownCell shown;
  shown.ch = raw.chars[0];
  shown.fg = colour_index(raw.fg, true);
  shown.bg = colour_index(raw.bg, false);
  shown.bold = raw.attrs.bold != 0;
  shown.blink = raw.attrs.blink != 0;
  shown.reverse = raw.attrs.reverse != 0;
  shown.underline = raw.attrs.underline != 0;
  return shown;
}

int PtySession::cursor_row() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.row + 1;
}

int PtySession::cursor_col() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.col + 1;
}

// Looks at the attributes the next character would get, not at the cells on screen: true when the
// four listed attributes are off and both colours are the default.
bool PtySession::pen_reset() const {
  VTermState* state = vterm_obtain_state(vt_);
  VTermValue value{};
  for (VTermAttr attr : {VTERM_ATTR_BOLD, VTERM_ATTR_BLINK, VTERM_ATTR_REVERSE, VTERM_ATTR_UNDERLINE}) {
    vterm_state_get_penattr(state, attr, &value);
    // Underline is a number in libvterm because it has several styles; the other three are
    // booleans.
    if (attr == VTERM_ATTR_UNDERLINE ? value.number != 0 : value.boolean != 0) return false;
  }
  vterm_state_get_penattr(state, VTERM_ATTR_FOREGROUND, &value);
  if (!VTERM_COLOR_IS_DEFAULT_FG(&value.color)) return false;
  vterm_state_get_penattr(state, VTERM_ATTR_BACKGROUND, &value);
  return VTERM_COLOR_IS_DEFAULT_BG(&value.color);
}

termios PtySession::modes() const {
  termios modes{};
  ::tcgetattr(slave_, &modes);
  return modes;
}

void PtySession::resize(int rows, int cols) {
  rows_ = rows;
  cols_ = cols;
  // The emulator is resized before the kernel is told, so whatever the program redraws in answer
  // meets a screen of the new size.
  vterm_set_size(vt_, rows, cols);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(cols);
  // The kernel tells the program with SIGWINCH.
  ::ioctl(master_, TIOCSWINSZ, &size);
}

// Changes only the size the kernel reports; the emulator and rows_ and cols_ stay as they were,
// unlike in resize.
void PtySession::report_size(int rows, int cols) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(cols);
  ::ioctl(master_, TIOCSWINSZ, &size);
}

void PtySession::stop_output(bool stopped) { ::tcflow(slave_, stopped ? TCOOFF : TCOON); }

void PtySession::signal(int sig) { ::kill(pid_, sig); }

void PtySession::hang_up() {
  if (master_ >= 0) ::close(master_);
  // The -1 keeps the destructor from closing the same number twice.
  master_ = -1;
}

bool PtySession::wait_stopped(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG | WUNTRACED) == pid_) {
      if (WIFSTOPPED(status)) break;
      // The program ended instead of stopping. This call has used up its wait status, so it is
      // stored for wait_exit and the destructor.
      status_ = status;
      return false;
    }
    if (std::chrono::steady_clock::now() >= deadline) return false;
    read_output(20);
  }
  // The stop may be noticed before its last output was read, so the rest is taken in until 50 ms
  // pass without any.
  while (read_output(50)) {
  }
  return true;
}

// Gives the raw wait status, to be taken apart with WIFEXITED and its kin, or nothing on timeout.
// If the end was seen earlier, the stored status is returned.
std::optional<int> PtySession::wait_exit(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!status_) {
    int status = 0;
    const pid_t done = ::waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      status_ = status;
      break;
    }
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    // Reading while waiting matters: a program blocked on a full terminal buffer would never reach
    // its exit.
    read_output(20);
  }
  // Everything the program wrote is in the terminal's buffer by now.
  while (read_output(50)) {
  }
  return status_;
}

}  // namespace zeft::testing
