// Program start and replacement on a POSIX system: fork and execv for a start, execv for a
// replacement, always of a file in the course folder and never through PATH.
#pragma once

#include <functional>

#include "platform/programs.h"

namespace zeft::platform {

// The exit code of a program whose replacement could not be loaded ("File not found").
inline constexpr int exit_not_replaced = 1;

class PosixPrograms : public Programs {
 public:
  // `before_leaving` runs just before the process image is replaced (the front-end gives the
  // window back there, or leaves the terminal to the next program).
  // A plain string rather than a filesystem path: the launcher links this, and the path type brings
  // the whole stream and locale library into a program that stays resident for the session.
  explicit PosixPrograms(std::string directory, std::function<void()> before_leaving = {});

  StartResult start_and_wait(const std::string& name) override;
  [[noreturn]] void replace(const std::string& name) override;

  void set_before_leaving(std::function<void()> hook) { before_leaving_ = std::move(hook); }
  // Runs when a replacement fails, before the report.
  void set_after_failed_replace(std::function<void()> hook) { after_failed_replace_ = std::move(hook); }

 private:
  std::string program_path(const std::string& name) const;

  std::string directory_;
  std::function<void()> before_leaving_;
  std::function<void()> after_failed_replace_;
};

}  // namespace zeft::platform
