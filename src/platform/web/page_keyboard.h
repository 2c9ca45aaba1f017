// The keyboard of the page: the browser's key events translated into a type-ahead buffer of PC
// key codes. A poll takes what has arrived and returns at once; a wait yields to the browser until
// a key event, the blink rhythm of the screen or the end of a counted pause, keeping the canvas up
// to date.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>

#include "platform/keyboard.h"
#include "platform/web/browser_keys.h"
#include "platform/web/canvas_display.h"

namespace zeft::platform {

class PageKeyboard : public Keyboard {
 public:
  // The PC's buffer holds 15 keys; a little more room keeps fast typists' keys.
  static constexpr std::size_t type_ahead_limit = 64;

  explicit PageKeyboard(CanvasDisplay& display) : display_(display) {}

  KeyCode poll() override;
  KeyCode wait_key() override;
  KeyCode wait_key_for(long& polls_left) override;
  ShiftState shift_state() override;

 private:
  // Takes every event that has arrived; throws EndRequest when one asked the run to end.
  void take_events();
  KeyCode take_key();
  // Waits until a key or `deadline_ms` (on the page's clock); an empty code when it passed.
  KeyCode wait_until(std::optional<double> deadline_ms);

  CanvasDisplay& display_;
  BrowserKeyTranslator translator_;
  std::deque<KeyCode> buffer_;
  bool end_requested_ = false;
};

}  // namespace zeft::platform
