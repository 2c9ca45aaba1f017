// Opens the front-end a program runs on: the terminal by default, a window when the setting
// ZEFT_DISPLAY=window asks for it (the setting crosses the hand-overs between the programs).
#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>

#include "platform/frontend.h"

namespace zeft::platform {

// Thrown when no front-end can be opened (no terminal, no display); what() is one sentence for
// the learner.
class FrontendUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// `directory` is where the course's files and programs live.
std::unique_ptr<Frontend> open_frontend(const std::filesystem::path& directory);

// Whether open_frontend opens a window rather than the terminal.
bool window_asked();

}  // namespace zeft::platform
