// A front-end: what presents the text screen, delivers keys and sounds the speaker for one program
// run (the terminal, a window, or the headless machine of tests).
#pragma once

#include <functional>

#include "platform/machine.h"

namespace zeft::platform {

class Frontend {
 public:
  virtual ~Frontend() = default;
  virtual Machine& machine() = 0;
  // Shows the screen as it stands now (a front-end also does this by itself before it waits).
  virtual void present() = 0;
  // Gives the terminal or window back in its normal state. Safe to call more than once; every way
  // out of a program (hand-over, end of run, error report) calls it first.
  virtual void restore() = 0;
  // What to do when the front-end loses its display beyond recovery (the window's X server went
  // away): the front-end calls `keep_place` from where it finds out, and then ends the process.
  // A display that may be gone for good without a word (a page that is hidden: its tab may be
  // closed next) calls it whenever that happens, and the run goes on. A front-end that cannot lose
  // its display ignores it.
  // NOLINTNEXTLINE(performance-unnecessary-value-param): a sink, which the front-ends that use it keep
  virtual void on_display_lost(std::function<void()> keep_place) { (void)keep_place; }
};

}  // namespace zeft::platform
