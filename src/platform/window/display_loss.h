// The X server of the window going away (closed, crashed, killed). Xlib then ends the process
// from inside whatever SDL call met the broken connection, with exit(1) and nothing kept. The
// course takes that moment instead: it keeps the learner's place, says so in one sentence, and
// ends as a run that was asked to end.
#pragma once

#include <functional>

namespace zeft::platform {

// From now on, when the connection to the X server of SDL's video is lost, `keep_place` runs
// (unless empty), one sentence goes to the standard error, and the process ends with 0. Does
// nothing when the video driver is not SDL's X11 one.
void watch_display_loss();
void on_display_loss(std::function<void()> keep_place);

}  // namespace zeft::platform
