#include "launcher/terminal_rescue.h"

#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "platform/posix/shell_modes.h"

namespace zeft::launcher {

namespace {

// The launcher carries no terminal description: these are the sequences every terminal the course
// runs on understands (the ECMA-48 attribute reset, the DEC cursor and the alternate screen
// modes); a terminal without an alternate screen ignores that part.
constexpr std::string_view give_back = "\x1b[0m\x1b[?1049l\x1b[?25h";

}  // namespace

TerminalRescue::TerminalRescue(int in_fd, int out_fd) : in_fd_(in_fd), out_fd_(out_fd) {
  // A launcher that part 2 handed back to finds the terminal in the course's modes; the shell's
  // come with the hand-over.
  if (!::isatty(in_fd_)) return;
  const auto shell = platform::shell_modes_of(in_fd_);
  kept_ = shell.has_value();
  if (kept_) modes_ = *shell;
}

void TerminalRescue::restore() const {
  if (!kept_) return;
  if (::isatty(out_fd_)) {
    std::string_view rest = give_back;
    while (!rest.empty()) {
      const ssize_t n = ::write(out_fd_, rest.data(), rest.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      rest.remove_prefix(static_cast<std::size_t>(n));
    }
  }
  ::tcsetattr(in_fd_, TCSADRAIN, &modes_);
}

}  // namespace zeft::launcher
