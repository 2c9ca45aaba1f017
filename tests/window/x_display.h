// The test side of a virtual X server: finding the course window, taking a screenshot of it and
// typing keys through the server's test extension, as a learner's hands would.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <functional>
#include <vector>

#include "platform/vga/screen_image.h"

namespace zeft::platform {

// The largest mapped top-level window (there is no window manager): the course window; 0 if none.
Window find_course_window(Display* x);

// The pixels of `w` as the X server holds them.
Image screenshot(Display* x, Window w);

// A key struck while `held` keys are down; pressed in order, released in reverse.
struct Stroke {
  std::vector<KeySym> held;
  KeySym key;
};
void strike(Display* x, const Stroke& s);

// Takes screenshots of the course window until `good` holds for one (at most for `limit`);
// returns the last one taken.
Image wait_for_screen(Display* x, const std::function<bool(const Image&)>& good, std::chrono::milliseconds limit);

// Whether the X server has its test extension (to type keys).
bool has_xtest(Display* x);

}  // namespace zeft::platform
