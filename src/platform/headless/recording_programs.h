// Program start and replacement, recorded instead of done. A replacement stops the running program
// by throwing ProgramReplaced.
#pragma once

#include <string>
#include <vector>

#include "platform/programs.h"

namespace zeft::platform {

class RecordingPrograms : public Programs {
 public:
  StartResult start_and_wait(const std::string& name) override;
  [[noreturn]] void replace(const std::string& name) override;

  // What the next start returns.
  void set_start_result(StartResult result) { next_start_ = std::move(result); }
  const std::vector<std::string>& started() const { return started_; }
  const std::vector<std::string>& replaced_by() const { return replaced_by_; }

 private:
  StartResult next_start_{true, 0, {}};
  std::vector<std::string> started_;
  std::vector<std::string> replaced_by_;
};

}  // namespace zeft::platform
