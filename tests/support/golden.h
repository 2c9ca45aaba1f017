// Golden screens: a whole screen compared with a file in the form of screen_dump. Running the
// tests with ZEFT_UPDATE_GOLDEN=1 writes the files anew from what the screens show now.
#pragma once

#include <filesystem>
#include <string>

#include "platform/text_screen.h"

namespace zeft::testing {

// Empty when `text` matches `file` (or the file was rewritten); otherwise the first line that
// differs.
std::string compare_text_with_golden(const std::string& text, const std::filesystem::path& file);
// The same for a whole screen in the form of screen_dump.
std::string compare_with_golden(const platform::TextScreen& screen, const std::filesystem::path& file);

}  // namespace zeft::testing
