// SDL's keyboard events turned into the PC's key codes. SDL's scancodes name the physical keys
// (the map in key_translator.cpp); the PC keyboard (../keyboard/pc_keyboard.h) says what each
// press gives, with the BIOS's table. Typed text comes from SDL's text events (UTF-8, into code
// page 866 bytes), so that the desktop's layout types its own letters (Cyrillic among them) and
// Shift and Caps Lock work as the desktop sets them up; a key press that gives its character
// itself (the keypad's digits) drops the text event that follows it. The keypad follows the real
// Num Lock state, which SDL reports with every key.
//
// The right Alt is Alt, as on the PC, unless the desktop's layout makes it AltGr, which SDL does
// not say: a key of the typing block pressed under the right Alt alone waits for the next event,
// and a text event with a character other than the key's own is AltGr's character. Otherwise
// the key gives its Alt code.
//
// The window's own: F11 switches full screen; Alt+F4 and closing the window ask the run to end,
// as F10 and Alt+0 do.
#pragma once

#include <SDL.h>

#include <optional>
#include <vector>

#include "platform/key_code.h"
#include "platform/keyboard.h"
#include "platform/keyboard/pc_keyboard.h"

namespace zeft::platform {

struct KeyActions {
  std::vector<KeyCode> keys;  // in the order typed
  bool end_request = false;   // F10, Alt+0, Alt+F4, the window closed, SDL asked to quit
  bool toggle_full_screen = false;
};

// The physical key of an SDL scancode (PcKey::none for keys the PC does not have), and the other
// way round.
PcKey pc_key_of(SDL_Scancode code);
SDL_Scancode scancode_of(PcKey key);

class KeyTranslator {
 public:
  // Adds what `event` means to `out`; events that are not keyboard or quit events add nothing.
  void translate(const SDL_Event& event, KeyActions& out);
  // No more events have come: a key press still waiting to learn whether AltGr typed with it
  // gives its Alt code now.
  void flush(KeyActions& out);

  // Ctrl and the two Shift keys, as their own press and release events left them.
  ShiftState shift_state() const { return pc_.shift_state(); }

 private:
  void key_event(const SDL_KeyboardEvent& key, bool pressed, KeyActions& out);
  void text(const char* utf8, KeyActions& out);
  void give(const KeyStroke& stroke, KeyActions& out);

  struct AltGrQuestion {
    KeyEvent event;
    char32_t own = 0;  // the key's own character in the desktop's layout
  };

  PcKeyboard pc_;
  std::optional<AltGrQuestion> undecided_;
  bool drop_text_ = false;  // the last key press gave its character itself
};

}  // namespace zeft::platform
