// Starting and replacing the course's programs, which live side by side in one folder (the current
// directory on the learner's disk). Names are plain file names such as "ZEFT-1"; no search path is
// ever used.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>

namespace zeft::platform {

struct StartResult {
  bool started = false;  // false: the program file could not be loaded at all
  int exit_code = 0;     // its exit code when it ran (128 + the signal when a signal ended it)
  std::string error;     // why it could not be started
  int signal = 0;        // the signal that ended it, 0 when it exited
};

// Thrown by a replacement that does not end the process (the headless front-end records it and
// stops the program this way, so that a test can look at the result).
class ProgramReplaced : public std::runtime_error {
 public:
  explicit ProgramReplaced(std::string program_name)
      : std::runtime_error("replaced by " + program_name), name(std::move(program_name)) {}
  std::string name;
};

class Programs {
 public:
  virtual ~Programs() = default;
  // Starts the program with an empty command line and waits until it ends. Meanwhile the signals
  // that would end the waiting program are passed on to the started one.
  virtual StartResult start_and_wait(const std::string& name) = 0;
  // Replaces the running program by `name`; never returns. When the file cannot be found, the
  // program ends with the report "File not found".
  [[noreturn]] virtual void replace(const std::string& name) = 0;
};

}  // namespace zeft::platform
