// Golden screens: a whole screen compared with a file in the form of screen_dump. Running the
// tests with ZEFT_UPDATE_GOLDEN=1 writes the files anew from what the screens show now.
#pragma once

#include <filesystem>
#include <string>

#include "platform/text_screen.h"

namespace zeft::testing {

// Empty when the screen matches `file` (or the file was rewritten); otherwise what differs.
std::string compare_with_golden(const platform::TextScreen& screen, const std::filesystem::path& file);

}  // namespace zeft::testing
