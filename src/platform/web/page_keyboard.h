// The keyboard of the page: the browser's key events, translated into PC key codes, typed into
// the one type-ahead keyboard (../keyboard/type_ahead_keyboard.h). Its wait primitive yields to
// the browser until a key event, the blink rhythm of the screen or the end of a counted pause,
// keeping the canvas up to date; its clock is the browser's. The page's own events arrive here
// too: a page that goes out of sight keeps the learner's place at once (its tab may be closed
// next, with no later word), and a page whose course another tab takes over ends the run. The
// place is also kept before every wait for a key with no end, so that a tab closed at once (whose
// last writes may be lost) loses nothing.
#pragma once

#include <functional>
#include <optional>

#include "platform/keyboard/type_ahead_keyboard.h"
#include "platform/web/browser_keys.h"
#include "platform/web/canvas_display.h"

namespace zeft::platform {

class PageKeyboard : public TypeAheadKeyboard {
 public:
  explicit PageKeyboard(CanvasDisplay& display) : display_(display) {}

  KeyCode wait_key() override;
  ShiftState shift_state() override;

  // What keeps the learner's place when the page goes out of sight; none: nothing is kept.
  void on_page_hidden(std::function<void()> keep_place) { keep_place_ = std::move(keep_place); }
  // Lets `ms` milliseconds pass (a sound plays) while the page's events are taken as always: keys
  // into the type-ahead buffer, the place kept when the page is hidden. An end of the run asked
  // for meanwhile comes at the next poll or wait.
  void pass_time(int ms);

 private:
  void take_input(bool for_poll) override;
  void wait_for_input(std::optional<Clock::time_point> deadline) override;
  Clock::time_point now() override;
  void keep_place();
  void act(const BrowserKeyActions& actions);

  CanvasDisplay& display_;
  BrowserKeyTranslator translator_;
  std::function<void()> keep_place_;
  bool keeping_place_ = false;
};

}  // namespace zeft::platform
