// The options of the `zeft` command, read from its command line. Pure: no I/O.
#pragma once

#include <string>
#include <variant>
#include <vector>

namespace zeft::command {

// The exit codes of `zeft` (doc/zeft.6 lists them for its users).
inline constexpr int exit_course_ran = 0;
inline constexpr int exit_usage = 2;
// The course could not run, for a reason said in one sentence: the learner folder, the
// installation, a second run in the same folder, or the part program's own (no terminal, a damaged
// course file, NAME unwritable, no display for the window).
inline constexpr int exit_cannot_run = 3;
inline constexpr int exit_cannot_start = 255;  // the course's programs could not be started

struct Options {
  bool help = false;
  bool version = false;
  bool window = false;
  bool mono = false;
  bool forget = false;
  std::string learner_dir;  // empty: the learner's default folder
};

struct UsageError {
  std::string message;  // what was wrong, one clause
};

using ParseResult = std::variant<Options, UsageError>;

// GNU conventions: long options only, `--learner-dir DIR` or `--learner-dir=DIR`, `--` ends the
// options. The command takes no other arguments.
ParseResult parse_command_line(const std::vector<std::string>& args);

// The one-line usage shown after a usage error, and the --help and --version texts.
std::string usage_line();
std::string help_text();
std::string version_text();

}  // namespace zeft::command
