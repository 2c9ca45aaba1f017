#include "platform/terminal/terminal_display.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "platform/code_page.h"
#include "platform/open_frontend.h"
#include "platform/posix/shell_modes.h"
#include "platform/terminal/glyph_fallback.h"
#include "platform/terminal/terminfo_probe.h"

namespace zeft::platform {

namespace {

// The locale's bytes for `ch`, when it has the character and shows it in one column.
std::optional<std::string> locale_bytes(char32_t ch) {
  std::mbstate_t state{};
  char bytes[MB_LEN_MAX];
  const auto wc = static_cast<wchar_t>(ch);
  const std::size_t length = std::wcrtomb(bytes, wc, &state);
  if (length == static_cast<std::size_t>(-1) || ::wcwidth(wc) != 1) return std::nullopt;
  return std::string(bytes, length);
}

// The terminal's character for a line-drawing letter of the alternate character set (acsc pairs
// the standard letter with the terminal's own).
std::optional<char> line_drawing_char(const std::string& acsc, char letter) {
  for (std::size_t i = 0; i + 1 < acsc.size(); i += 2) {
    if (acsc[i] == letter) return acsc[i + 1];
  }
  return std::nullopt;
}

// A write gives up this long after the run was asked to end.
constexpr int final_write_wait_ms = 200;

// Colour pairs the 16-colour screen and its border would need on a terminal that counts them.
constexpr int pairs_for_sixteen = 137;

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
    throw FrontendUnavailable("Тип терминала не задан (переменная TERM пуста), и курс не может рисовать на нём экран.");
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
  caps_ = probe->caps;
  if (probe->described_rows > 0 && probe->described_cols > 0)
    described_size_ = {probe->described_rows, probe->described_cols};

  // NO_COLOR (set and not empty) asks for no colours: the course then runs as on a monochrome
  // adapter.
  const char* no_colour = std::getenv("NO_COLOR");
  const bool colour_refused = no_colour != nullptr && *no_colour != '\0';
  if (colour_refused || !probe->sets_colours || probe->colours < 8 || probe->pairs < 64 || caps_.setaf.empty() ||
      caps_.setab.empty()) {
    depth_ = ColourDepth::monochrome;
  } else if (probe->colours >= 16 && probe->pairs >= pairs_for_sixteen) {
    depth_ = ColourDepth::sixteen;
  } else {
    depth_ = ColourDepth::eight;
  }
  caps_.depth = depth_;
  build_glyphs(caps_.acsc);
  caps_.cyrillic = locale_bytes(U'Ж') && locale_bytes(U'ы');
  termios now{};
  ::tcgetattr(STDIN_FILENO, &now);
  shell_modes_ = shell_modes_of(STDIN_FILENO).value_or(now);
  // Handed over by another program of the course: the terminal is the course's already.
  inherited_ = !same_modes(shell_modes_, now);
  if (inherited_) open_output();
}

TerminalDisplay::~TerminalDisplay() {
  give_back();
  if (own_output_) ::close(output_fd_);
}

void TerminalDisplay::interrupt_writes(int wake_fd, std::function<void()> drain, std::function<bool()> give_up) {
  wake_fd_ = wake_fd;
  drain_wake_ = std::move(drain);
  give_up_ = std::move(give_up);
}

void TerminalDisplay::build_glyphs(const std::string& acsc) {
  for (std::size_t b = 0; b < 256; ++b) {
    GlyphBytes& glyph = caps_.glyphs[b];
    if (auto bytes = locale_bytes(cp866_glyphs[b])) {
      glyph.text = std::move(*bytes);
      glyph.line_drawing = false;
      continue;
    }
    const GlyphFallback fallback = glyph_fallback(static_cast<std::uint8_t>(b));
    const auto line = fallback.line_drawing != 0 && !caps_.smacs.empty()
                          ? line_drawing_char(acsc, fallback.line_drawing)
                          : std::nullopt;
    glyph.text = std::string(1, line ? *line : fallback.ascii);
    glyph.line_drawing = line.has_value();
  }
}

void TerminalDisplay::open_output() {
  if (output_fd_ >= 0) return;
  // A descriptor of the terminal of our own, so that making it non-blocking changes nothing for
  // the shell that shares the standard output's.
  struct stat out_stat {};
  const char* name = ::ttyname(STDOUT_FILENO);
  if (name != nullptr && ::fstat(STDOUT_FILENO, &out_stat) == 0) {
    const int fd = ::open(name, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    struct stat fd_stat {};
    if (fd >= 0 && ::fstat(fd, &fd_stat) == 0 && S_ISCHR(fd_stat.st_mode) && fd_stat.st_rdev == out_stat.st_rdev) {
      output_fd_ = fd;
      own_output_ = true;
      return;
    }
    if (fd >= 0) ::close(fd);
  }
  output_fd_ = STDOUT_FILENO;
}

void TerminalDisplay::take_over() {
  if (state_ == State::held) return;
  open_output();
  // The alternate screen is entered with the first frame, which repaints all of it; the modes are
  // set with the measuring.
  state_ = State::held;
  // The program before left the terminal on the alternate screen: entering it again would save
  // the cursor and pen of that screen over the shell's, which the end puts back.
  prefix_ = inherited_ ? std::string() : caps_.smcup;
  inherited_ = false;
  shown_.reset();
  size_changed_ = true;
  if (hold_listener_) hold_listener_(true);
}

void TerminalDisplay::enter_program_modes() {
  const termios modes = course_modes(shell_modes_);
  // At once, not after the output drained: a terminal that stopped reading would never drain.
  ::tcsetattr(STDIN_FILENO, TCSANOW, &modes);
}

bool TerminalDisplay::send(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(output_fd_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) return false;  // the terminal is gone
    const bool ending = give_up_ && give_up_();
    pollfd fds[2] = {{output_fd_, POLLOUT, 0}, {wake_fd_, POLLIN, 0}};
    const nfds_t count = wake_fd_ >= 0 ? 2 : 1;
    const int ready = ::poll(fds, count, ending ? final_write_wait_ms : -1);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) return false;
    if (count == 2 && (fds[1].revents & POLLIN)) {
      if (drain_wake_) drain_wake_();
      if (give_up_ && give_up_() && !(fds[0].revents & POLLOUT)) return false;
    }
  }
  return true;
}

void TerminalDisplay::measure() {
  winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    size_ = clamp_terminal_size({size.ws_row, size.ws_col});
  } else {
    size_ = clamp_terminal_size(described_size_);
  }
  size_changed_ = false;
  shown_.reset();
}

void TerminalDisplay::present(const TextScreen& screen) {
  take_over();
  if (state_ != State::held) return;
  if (size_changed_) {
    // Another program may have used the terminal meanwhile (while this one was stopped, say).
    enter_program_modes();
    measure();
  }
  if (stalled_) {
    stalled_ = false;
    shown_.reset();
  }
  if (shown_ && screen.change_count() == last_count_) return;

  Frame frame = draw_frame(shown_ ? &*shown_ : nullptr, screen, size_, caps_);
  last_count_ = screen.change_count();
  if (frame.bytes.empty() && prefix_.empty()) {
    shown_ = frame.shown;
    return;
  }
  frame.bytes.insert(0, prefix_);
  prefix_.clear();
  if (send(frame.bytes)) {
    shown_ = frame.shown;
  } else {
    // Part of the frame may be on the terminal: the next one draws everything.
    stalled_ = true;
    shown_.reset();
  }
}

void TerminalDisplay::hand_over() {
  // The image of this program goes with the exec; a failed exec still gives the terminal back.
  if (state_ == State::held || inherited_) pass_on_shell_modes(shell_modes_);
}

void TerminalDisplay::give_back() {
  if (inherited_) {
    // Taken over from the program before, never drawn on: only the modes and screen to put back.
    inherited_ = false;
    if (hold_listener_) hold_listener_(false);
    if (!send(restore_sequence_)) stalled_ = true;
    ::tcsetattr(STDIN_FILENO, TCSANOW, &shell_modes_);
    state_ = State::given_back;
    return;
  }
  if (state_ != State::held) return;
  if (hold_listener_) hold_listener_(false);
  if (prefix_.empty()) {
    std::string bytes;
    // The cursor to the screen's last row, where the shell's prompt would go on a terminal
    // without an alternate screen.
    if (caps_.rmcup.empty()) bytes = expand_capability(caps_.cup, size_.rows > 0 ? size_.rows - 1 : 0, 0);
    bytes += restore_sequence_;
    if (!send(bytes)) stalled_ = true;
  }
  prefix_.clear();
  ::tcsetattr(STDIN_FILENO, TCSANOW, &shell_modes_);
  state_ = State::given_back;
  shown_.reset();
}

void TerminalDisplay::bell() {
  if (state_ == State::held) {
    send(caps_.bel);
  } else {
    [[maybe_unused]] auto ignored = ::write(STDOUT_FILENO, "\a", 1);
  }
}

}  // namespace zeft::platform
