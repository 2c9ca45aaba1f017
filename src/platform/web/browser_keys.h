// The browser's keyboard events turned into the PC's key codes, as the BIOS gives them; the same
// rules as the window's, read from what a browser reports.
//
// `code` names the physical key ("KeyA", "F1", "Numpad7", "Pause"), so the special keys do not
// depend on the layout. `key` is what the learner's layout makes of the press ("a", "ф", "Enter"):
// a single character there is typed text, and the layout plays the part of the PC's keyboard
// driver, so Cyrillic letters arrive as Cyrillic. The keypad follows the real Num Lock state; with
// Num Lock on (or Shift with it off) it types digits and the point. Ctrl+Pause and Ctrl+Scroll
// Lock give Ctrl+Break (3). Ctrl+P types 16 as on the PC, where it switches the printer echo as
// Ctrl+PrtSc does; the browser's print dialog is kept away by the page. F10 and Alt+0 ask the run
// to end; Alt+1 ... Alt+9 stand for F1 ... F9, as in the terminal and the window.
#pragma once

#include <string>
#include <vector>

#include "platform/key_code.h"
#include "platform/keyboard.h"

namespace zeft::platform {

struct BrowserKeyEvent {
  std::string code;  // KeyboardEvent.code
  std::string key;   // KeyboardEvent.key
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool num_lock = false;
};

struct BrowserKeyActions {
  std::vector<KeyCode> keys;  // in the order typed
  bool end_request = false;   // F10, Alt+0
};

class BrowserKeyTranslator {
 public:
  // Adds what a key press means to `out`.
  void key_down(const BrowserKeyEvent& event, BrowserKeyActions& out);
  void key_up(const BrowserKeyEvent& event);
  // The page lost the focus: keys released elsewhere never report here.
  void focus_lost();

  // Ctrl and the two Shift keys, as their own press and release events left them.
  ShiftState shift_state() const;

 private:
  void track_modifier(const std::string& code, bool down);

  bool left_shift_ = false;
  bool right_shift_ = false;
  bool left_ctrl_ = false;
  bool right_ctrl_ = false;
};

}  // namespace zeft::platform
