// SDL's keyboard events turned into the PC's key codes, as the BIOS gives them.
//
// Printable characters come from SDL's text events (UTF-8, into code page 866 bytes), so the
// keyboard layout and Shift and Caps Lock work as the desktop sets them up. Key presses give
// everything else: Enter, Backspace, Tab, Esc, the Ctrl codes, and the extended keys (character 0
// and the scan code), with the codes the BIOS gives under Shift, Ctrl and Alt. The keypad follows
// the real Num Lock state: with Num Lock on (or Shift with it off) it types digits and the point,
// with Num Lock off it gives the cursor keys, Ins and Del. Ctrl+Break gives 3 as Ctrl+C does.
// Alt+1 ... Alt+9 stand for F1 ... F9, as in the terminal. F10, Alt+0, Alt+F4 and closing the
// window ask the run to end; F11 switches full screen.
#pragma once

#include <SDL.h>

#include <vector>

#include "platform/key_code.h"
#include "platform/keyboard.h"

namespace zeft::platform {

struct KeyActions {
  std::vector<KeyCode> keys;  // in the order typed
  bool end_request = false;   // F10, Alt+0, Alt+F4, the window closed, SDL asked to quit
  bool toggle_full_screen = false;
};

class KeyTranslator {
 public:
  // Adds what `event` means to `out`; events that are not keyboard or quit events add nothing.
  void translate(const SDL_Event& event, KeyActions& out);

  // Ctrl and the two Shift keys, as their own press and release events left them.
  ShiftState shift_state() const;

 private:
  void key_down(const SDL_KeyboardEvent& key, KeyActions& out) const;
  void track_modifier(SDL_Scancode code, bool down);

  bool left_shift_ = false;
  bool right_shift_ = false;
  bool left_ctrl_ = false;
  bool right_ctrl_ = false;
  bool left_alt_ = false;
};

}  // namespace zeft::platform
