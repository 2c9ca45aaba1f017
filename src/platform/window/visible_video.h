// SDL falls back on video drivers that show nothing (offscreen, dummy) when it finds no display:
// a course in such a "window" waits for keys that can never come. They count only when the
// learner asked for them by name (SDL_VIDEODRIVER), as the tests do.
#pragma once

#include <string>

namespace zeft::platform {

// Whether `driver` (SDL's name of a video driver) shows nothing on any screen.
bool shows_nothing(const std::string& driver);

// Whether the video drivers asked for (`asked`: SDL_VIDEODRIVER's value, a comma-separated list;
// null when it is not set) name `driver`.
bool asked_for(const std::string& driver, const char* asked);

}  // namespace zeft::platform
