// The course's three programs inside one module. Starting a program runs it here and returns its
// exit code; replacing one unwinds the running program to the loop of `run`, which then starts
// the next on a fresh front-end. As between the real programs, nothing crosses but the files of
// the course folder, the learner record among them.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/frontend.h"
#include "platform/programs.h"

namespace zeft::platform {

// What a program is to the page: its entry, given the programs to start and replace others with.
using ProgramEntry = std::function<int(Programs& programs, bool launcher_above)>;

class PagePrograms : public Programs {
 public:
  // `find` gives the entry of a program by file name, or an empty function when there is none.
  explicit PagePrograms(std::function<ProgramEntry(const std::string&)> find) : find_(std::move(find)) {}

  StartResult start_and_wait(const std::string& name) override;
  [[noreturn]] void replace(const std::string& name) override;

  // Runs `name`, then whatever it is replaced by, until a program ends; its exit code, or the
  // failure to start the first one.
  StartResult run(const std::string& name);

 private:
  std::function<ProgramEntry(const std::string&)> find_;
  int depth_ = 0;                        // programs that wait for the one running
  std::optional<std::string> replaced_;  // the replacement the running program asked for
};

}  // namespace zeft::platform
