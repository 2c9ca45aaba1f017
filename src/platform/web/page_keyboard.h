// The keyboard of the page: the browser's key events translated into a type-ahead buffer of PC
// key codes. A poll takes what has arrived and returns at once; a wait yields to the browser until
// a key event, the blink rhythm of the screen or the end of a counted pause, keeping the canvas up
// to date. The page's own events arrive here too: a page that goes out of sight keeps the
// learner's place at once (its tab may be closed next, with no later word), and a page whose
// course another tab takes over ends the run. The place is also kept before every wait for a key
// with no end, so that a tab closed at once (whose last writes may be lost) loses nothing.
#pragma once

#include <functional>
#include <optional>

#include "platform/keyboard.h"
#include "platform/type_ahead.h"
#include "platform/web/browser_keys.h"
#include "platform/web/canvas_display.h"

namespace zeft::platform {

class PageKeyboard : public Keyboard {
 public:
  explicit PageKeyboard(CanvasDisplay& display) : display_(display) {}

  KeyCode poll() override;
  KeyCode wait_key() override;
  KeyCode wait_key_for(long& polls_left) override;
  ShiftState shift_state() override;

  // What keeps the learner's place when the page goes out of sight; none: nothing is kept.
  void on_page_hidden(std::function<void()> keep_place) { keep_place_ = std::move(keep_place); }
  // Lets `ms` milliseconds pass (a sound plays) while the page's events are taken as always: keys
  // into the type-ahead buffer, the place kept when the page is hidden. An end of the run asked
  // for meanwhile comes at the next poll or wait.
  void pass_time(int ms);

  // A flood: keys were dropped for a full type-ahead buffer, and the program has not yet found the
  // buffer empty with no key for `flood_quiet_ms` (while it works through the last keys of a
  // flood, the flood lasts).
  bool in_flood();
  static constexpr double flood_quiet_ms = 100;

 private:
  // Takes every event that has arrived; throws EndRequest when one asked the run to end, unless
  // `may_end` is false.
  void take_events(bool may_end = true);
  // Waits until a key or `deadline_ms` (on the page's clock); an empty code when it passed.
  KeyCode wait_until(std::optional<double> deadline_ms);
  // Ends a flood that the program has caught up with, the input quiet since.
  void settle_flood(double now_ms);

  CanvasDisplay& display_;
  BrowserKeyTranslator translator_;
  TypeAhead buffer_;
  bool end_requested_ = false;
  std::function<void()> keep_place_;
  bool keeping_place_ = false;
  bool flooded_ = false;
  bool drained_ = true;  // the program found the buffer empty since the last key came
  double last_key_ms_ = 0;
};

}  // namespace zeft::platform
