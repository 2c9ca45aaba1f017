/*
 * Drives the window under test from a separate X connection: it picks the largest viewable child
 * of the root window, copies its pixels into an Image, and sends fake key events through XTEST.
 * wait_for_screen repeats the first two steps in a polling loop and looks the window up again on
 * each pass, so one that appears late is still found.
 */
#include "x_display.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <thread>

namespace zeft::platform {

Window find_course_window(Display* x) {
  Window root_return = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  Window best = 0;
  long best_area = 0;
  if (!XQueryTree(x, DefaultRootWindow(x), &root_return, &parent, &children, &count)) return 0;
  for (unsigned i = 0; i < count; ++i) {
    XWindowAttributes a;
    // Unmapped windows are passed over, and the strict comparison keeps the first of two windows
    // with equal areas.
    if (XGetWindowAttributes(x, children[i], &a) && a.map_state == IsViewable &&
        static_cast<long>(a.width) * a.height > best_area) {
      best = children[i];
      best_area = static_cast<long>(a.width) * a.height;
    }
  }
  if (children) XFree(children);
  return best;
}

Image screenshot(Display* x, Window w) {
  XWindowAttributes a;
  Image image;
  if (!XGetWindowAttributes(x, w, &a)) return image;
  XImage* shot =
      XGetImage(x, w, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
  if (!shot) return image;
  image.resize(a.width, a.height);
  for (int y = 0; y < a.height; ++y) {
    for (int px = 0; px < a.width; ++px) {
      const unsigned long p = XGetPixel(shot, px, y);
      // The fixed shifts expect red in bits 16-23, green in 8-15 and blue in 0-7: pixel 0xAA5500
      // becomes 170, 85, 0.
      image.set_pixel(
          px, y,
          Rgb{static_cast<std::uint8_t>((p & shot->red_mask) >> 16),
              static_cast<std::uint8_t>((p & shot->green_mask) >> 8), static_cast<std::uint8_t>(p & shot->blue_mask)});
    }
  }
  XDestroyImage(shot);
  return image;
}

void strike(Display* x, const Stroke& s) {
  for (KeySym k : s.held) XTestFakeKeyEvent(x, XKeysymToKeycode(x, k), True, 0);
  XTestFakeKeyEvent(x, XKeysymToKeycode(x, s.key), True, 0);
  XTestFakeKeyEvent(x, XKeysymToKeycode(x, s.key), False, 0);
  for (auto k = s.held.rbegin(); k != s.held.rend(); ++k) {
    XTestFakeKeyEvent(x, XKeysymToKeycode(x, *k), False, 0);
  }
  XFlush(x);
}

Image wait_for_screen(Display* x, const std::function<bool(const Image&)>& good, std::chrono::milliseconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  Image shot;
  while (std::chrono::steady_clock::now() < until) {
    XSync(x, False);
    if (const Window w = find_course_window(x)) {
      shot = screenshot(x, w);
      if (good(shot)) return shot;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // After a timeout this shot did not satisfy `good`, and it is a default Image if no window was
  // found, so the caller has to test the result again.
  return shot;
}

bool has_xtest(Display* x) {
  int event_base = 0, error_base = 0, major = 0, minor = 0;
  return XTestQueryExtension(x, &event_base, &error_base, &major, &minor);
}

}  // namespace zeft::platform
