// The browser's keyboard events turned into the PC's key codes. `code` names the physical key
// ("KeyA", "F1", "Numpad7", "Pause"), which the map in browser_keys.cpp turns into the PC's key;
// the PC keyboard (../keyboard/pc_keyboard.h) says what each press gives, with the BIOS's table,
// as for the window. `key` is what the learner's layout makes of the press ("a", "ф", "Enter"):
// a key of the typing block pressed without Ctrl and Alt types that character, so that a
// Russian layout types Cyrillic; and the Latin letter it names is the letter of Ctrl with the
// key. AltGr (the AltGraph modifier, which some systems report together with Ctrl and Alt) types
// the layout's character too. The keypad follows the Num Lock state the browser reports.
//
// Ctrl+PrtSc arrives where the browser delivers it; Ctrl+P types 16, as on the PC. The browser's
// print and save dialogs are kept away by the page.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/key_code.h"
#include "platform/keyboard.h"
#include "platform/keyboard/pc_keyboard.h"

namespace zeft::platform {

struct BrowserKeyEvent {
  std::string code;  // KeyboardEvent.code
  std::string key;   // KeyboardEvent.key
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool num_lock = false;
  bool alt_graph = false;  // getModifierState("AltGraph")
};

struct BrowserKeyActions {
  std::vector<KeyCode> keys;  // in the order typed
  bool end_request = false;   // F10, Alt+0
};

// The physical key of a KeyboardEvent.code (PcKey::none for keys the PC does not have), and the
// other way round.
PcKey pc_key_of(std::string_view code);
std::string_view browser_code_of(PcKey key);

class BrowserKeyTranslator {
 public:
  // Adds what a key press means to `out`.
  void key_down(const BrowserKeyEvent& event, BrowserKeyActions& out);
  // A key let go: the release of Alt gives a code composed under it.
  BrowserKeyActions key_up(const BrowserKeyEvent& event);
  // The page lost the focus: keys released elsewhere never report here.
  void focus_lost() { pc_.release_all(); }

  // Ctrl and the two Shift keys, as their own press and release events left them.
  ShiftState shift_state() const { return pc_.shift_state(); }

 private:
  KeyEvent pc_event(const BrowserKeyEvent& event, bool pressed);

  PcKeyboard pc_;
};

}  // namespace zeft::platform
