// The window front-end of the programs, which do not link SDL: the course's SDL library, beside
// them, opens it.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/frontend.h"

namespace zeft::platform {

// Loads the course's SDL library and opens its window front-end for the course in `directory`;
// throws FrontendUnavailable when the library does not load or no window can be opened.
std::unique_ptr<Frontend> load_window_frontend(const std::filesystem::path& directory);

}  // namespace zeft::platform
