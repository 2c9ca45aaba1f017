// The seam between the front-end selection and a window front-end. A window front-end library
// defines this function; the selection calls it when the library is part of the build and
// ZEFT_DISPLAY=window asks for it.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/frontend.h"

namespace zeft::platform {

// Opens a window front-end for the course in `directory`; throws FrontendUnavailable when no
// window can be opened (no display, say).
std::unique_ptr<Frontend> open_window_frontend(const std::filesystem::path& directory);

}  // namespace zeft::platform
