// Program start and replacement for a program that holds the terminal: the terminal is given back
// before a started program runs on it, and taken over again (at the next present) when that
// program has ended. A replacement leaves it in the course's modes to the next program instead.
#pragma once

#include <functional>
#include <string>

#include "platform/posix/posix_programs.h"

namespace zeft::platform {

class TerminalPrograms : public Programs {
 public:
  // `programs` replaces the process after its own before-leaving hook, which hands the terminal
  // over; `give_back` gives it back before a start.
  TerminalPrograms(PosixPrograms& programs, std::function<void()> give_back)
      : programs_(programs), give_back_(std::move(give_back)) {}

  StartResult start_and_wait(const std::string& name) override {
    if (give_back_) give_back_();
    return programs_.start_and_wait(name);
  }
  [[noreturn]] void replace(const std::string& name) override {
    // Called non-virtually, so that the compiler knows it does not return.
    programs_.PosixPrograms::replace(name);
  }

 private:
  PosixPrograms& programs_;
  std::function<void()> give_back_;
};

}  // namespace zeft::platform
