// The headless machine as a front-end, for tests of whole part programs: restore() is counted.
#pragma once

#include <filesystem>

#include "platform/frontend.h"
#include "platform/headless/headless_machine.h"

namespace zeft::testing {

class HeadlessFrontend : public platform::Frontend {
 public:
  explicit HeadlessFrontend(std::filesystem::path directory, bool monochrome_adapter = false)
      : headless(std::move(directory), monochrome_adapter) {}

  platform::Machine& machine() override { return headless.machine(); }
  void present() override {}
  void restore() override { ++restores; }

  platform::HeadlessMachine headless;
  int restores = 0;
};

}  // namespace zeft::testing
