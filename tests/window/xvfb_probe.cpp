// window_xvfb_probe: opens the course's front-end as a program does (ZEFT_DISPLAY=window), shows a
// fixture screen, takes a screenshot of its window from the X server and compares it with the
// renderer's image, then types keys through the X server's test extension and checks the key
// codes the program receives, and beeps once. Run under a virtual X server by the window tests;
// prints what differs and exits 1 on any difference.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "fixture_screens.h"
#include "platform/key_code.h"
#include "platform/open_frontend.h"
#include "platform/vga/psf_font.h"
#include "platform/vga/screen_image.h"
#include "platform/vga/screen_placement.h"
#include "png_file.h"
#include "x_display.h"

namespace {

using namespace zeft::platform;

int failures = 0;

void fail(const std::string& what) {
  std::fprintf(stderr, "window_xvfb_probe: %s\n", what.c_str());
  ++failures;
}

// Whether `shot` shows `expected` at whole scale with the border colour around it.
bool shows(const Image& shot, const Image& expected, Rgb border) {
  const ScreenPlacement p = place_screen(shot.width, shot.height, expected.width, expected.height);
  if (shot.pixel(0, 0) != border || shot.pixel(shot.width - 1, shot.height - 1) != border) {
    return false;
  }
  for (int y = 0; y < p.height; ++y) {
    for (int px = 0; px < p.width; ++px) {
      if (shot.pixel(p.x + px, p.y + y) != expected.pixel(px / p.scale, y / p.scale)) return false;
    }
  }
  return true;
}

struct KeyCheck {
  const char* name;
  Stroke stroke;
  zeft::platform::KeyCode want;  // empty: the stroke only changes a state (Num Lock)
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: window_xvfb_probe SCREENSHOT.png\n");
    return 2;
  }
  Display* x = XOpenDisplay(nullptr);
  if (!x) {
    std::fprintf(stderr, "window_xvfb_probe: no X display\n");
    return 2;
  }
  const bool xtest = has_xtest(x);

  std::unique_ptr<Frontend> frontend;
  try {
    frontend = open_frontend(".");
  } catch (const FrontendUnavailable& e) {
    std::fprintf(stderr, "window_xvfb_probe: %s\n", e.what());
    return 1;
  }
  Machine& m = frontend->machine();
  TextScreen fixture = colour_fixture_screen();
  fixture.show_cursor(false);  // its blinking would make the screenshot depend on the moment
  m.screen = fixture;
  frontend->present();

  // The window appears and is drawn.
  Window w = 0;
  for (int tries = 0; tries < 100 && !w; ++tries) {
    long polls = 20;
    m.keyboard.wait_key_for(polls);
    w = find_course_window(x);
  }
  if (!w) {
    fail("no window appeared");
    return 1;
  }
  XSync(x, False);
  {
    long polls = 100;
    m.keyboard.wait_key_for(polls);
  }
  const Image shot = screenshot(x, w);
  if (!write_png(argv[1], shot)) fail(std::string("could not write ") + argv[1]);
  const FontLoad font = load_psf_file(default_font_path);
  if (!font.font) {
    fail(font.error);
  } else {
    // Blinking text may have been caught in either phase.
    const Rgb border = vga_palette[fixture.border()];
    const bool match = shows(shot, render_screen(fixture, *font.font, {false, true}, {}), border) ||
                       shows(shot, render_screen(fixture, *font.font, {false, false}, {}), border);
    if (!match) fail("the window does not show the rendered screen framed in the border colour");
  }

  if (!xtest) {
    std::fprintf(stderr, "window_xvfb_probe: no XTEST extension, keys not checked\n");
    frontend->restore();
    return failures ? 1 : 0;
  }
  XSetInputFocus(x, w, RevertToParent, CurrentTime);
  XSync(x, False);

  const std::vector<KeyCheck> checks = {
      {"a letter", {{}, XK_a}, "a"},
      {"a capital", {{XK_Shift_L}, XK_q}, "Q"},
      {"F1", {{}, XK_F1}, keys::f1},
      {"F9", {{}, XK_F9}, keys::f9},
      {"Left", {{}, XK_Left}, keys::left},
      {"Enter", {{}, XK_Return}, keys::enter},
      {"Backspace", {{}, XK_BackSpace}, keys::backspace},
      {"Esc", {{}, XK_Escape}, keys::esc},
      {"Tab", {{}, XK_Tab}, keys::tab},
      {"keypad 0, Num Lock off", {{}, XK_KP_Insert}, keys::ins},
      {"keypad point, Num Lock off", {{}, XK_KP_Delete}, keys::del},
      {"Num Lock on", {{}, XK_Num_Lock}, {}},
      {"keypad 0, Num Lock on", {{}, XK_KP_Insert}, "0"},
      {"keypad point, Num Lock on", {{}, XK_KP_Delete}, "."},
      {"Num Lock off", {{}, XK_Num_Lock}, {}},
      {"keypad 0, Num Lock off again", {{}, XK_KP_Insert}, keys::ins},
      {"Ctrl+C", {{XK_Control_L}, XK_c}, keys::ctrl_c},
      {"Ctrl+Break", {{XK_Control_L}, XK_Pause}, keys::ctrl_c},
      {"Ctrl+PrtSc", {{XK_Control_L}, XK_Print}, keys::ctrl_prtsc},
      {"Ctrl+S", {{XK_Control_L}, XK_s}, keys::ctrl_s},
      // Twice, so that the Num Lock state it switches comes back.
      {"Ctrl+Num Lock", {{XK_Control_L}, XK_Num_Lock}, keys::pause},
      {"Ctrl+Num Lock again", {{XK_Control_L}, XK_Num_Lock}, keys::pause},
      {"Ctrl+A", {{XK_Control_R}, XK_a}, ordinary_key(1)},
      {"Alt+1 stands for F1", {{XK_Alt_L}, XK_1}, keys::f1},
  };
  for (const auto& c : checks) {
    strike(x, c.stroke);
    // A key comes within moments; a stroke that gives none is given a short while to show that.
    long polls = c.want.empty() ? 200 : 4000;
    const zeft::platform::KeyCode got = m.keyboard.wait_key_for(polls);
    if (got != c.want) {
      fail(std::string(c.name) + ": got " + describe_key(got) + ", want " + describe_key(c.want));
    }
  }

  // Ctrl and both Shift keys held down, as the welcome screen's hidden message wants them.
  for (KeySym k : {XK_Control_L, XK_Shift_L, XK_Shift_R}) {
    XTestFakeKeyEvent(x, XKeysymToKeycode(x, k), True, 0);
  }
  XSync(x, False);
  ShiftState held;
  for (int tries = 0; tries < 100 && !(held.ctrl && held.left_shift && held.right_shift); ++tries) {
    long polls = 20;
    m.keyboard.wait_key_for(polls);
    held = m.keyboard.shift_state();
  }
  if (!(held.ctrl && held.left_shift && held.right_shift)) fail("Ctrl and both Shifts not seen");
  for (KeySym k : {XK_Shift_R, XK_Shift_L, XK_Control_L}) {
    XTestFakeKeyEvent(x, XKeysymToKeycode(x, k), False, 0);
  }
  XSync(x, False);
  for (int tries = 0; tries < 100 && (held.ctrl || held.left_shift || held.right_shift); ++tries) {
    long polls = 20;
    m.keyboard.wait_key_for(polls);
    held = m.keyboard.shift_state();
  }
  if (held.ctrl || held.left_shift || held.right_shift) fail("the released keys still seen held");

  // A beep sounds through the audio back-end (the test points SDL's audio at a file).
  m.speaker.beep();

  // F10 ends the run.
  strike(x, {{}, XK_F10});
  bool ended = false;
  try {
    long polls = 4000;
    m.keyboard.wait_key_for(polls);
  } catch (const EndRequest&) {
    ended = true;
  }
  if (!ended) fail("F10 did not end the run");
  frontend->restore();
  XCloseDisplay(x);
  return failures ? 1 : 0;
}
