// Drawing one frame of a built course as the engine draws it: the engine's frame loader on the
// headless machine, after the screen set-up a part program starts with.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/text_screen.h"

namespace zeft::course {

struct ShowRequest {
  std::filesystem::path course;  // the folder with the data files
  int part = 1;
  int frame = 1;
  bool monochrome = false;
};

// The screen with the frame drawn, or nullopt with `error` (a missing file, an unused frame).
std::optional<platform::TextScreen> draw_frame(const ShowRequest& request, std::string& error);

// "12" (in `default_part`) or "part2:78"; nullopt when it names no frame number.
std::optional<std::pair<int, int>> parse_frame_name(const std::string& text, int default_part);

}  // namespace zeft::course
