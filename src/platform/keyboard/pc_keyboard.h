// The PC keyboard as the course's programs read it: the state of its shift and lock keys, and what
// each key press gives under that state, by the BIOS's own table.
//
// The table is the BIOS's word for every key alone and under Shift, Ctrl and Alt, as its keyboard
// function 0 returns it, the function DOS 3.30 reads the keyboard with. That function knows the
// PC/AT's keys: the keys the 101-key keyboard added give what the PC/AT keys they copy give (the
// grey cursor keys are the keypad's cursor keys, keypad Enter is Enter), and the codes only that
// keyboard has (F11, F12, Alt with Esc, Backspace and the punctuation, Ctrl with Tab, Up, Down,
// Ins and Del) it drops. Besides the table, the BIOS's rules: Alt is read before Ctrl and Ctrl
// before Shift; Caps Lock turns the letters alone; the keypad gives its digits when Num Lock or
// Shift (not both) is on, and its cursor keys otherwise; Alt with keypad digits composes a
// character code, given when Alt is let go; Ctrl+Break (Ctrl with Pause, or with Scroll Lock, where
// Break sat on the PC/AT) gives 3, as Ctrl+C does; Ctrl+PrtSc gives extended 114. Ctrl+Num Lock and
// Pause halt the PC until the next key; here they give `keys::pause` so that the practice prompt
// can hold its output up. The course adds two rules of its own: F10 (under any shift) and Alt+0
// end the run, and Alt+1 ... Alt+9 stand for F1 ... F9, as everywhere in the course.
//
// Typed text is split between the host and this model. A key of the typing block (letters,
// digits, punctuation, Space) pressed without Ctrl and Alt types a character of the learner's
// layout: a host that has a layout of its own (the window's text events, the page's
// KeyboardEvent.key) types that character, so that a Russian layout types Cyrillic and Caps Lock
// and Shift work as the desktop has them; this model marks such a press `typed` and gives the PC's
// own (US) character, for a source with no layout. Everything else comes from this model alone:
// the control codes, the extended keys, and the keypad, which types the PC's digits in every
// layout. The host's layout still names the letter for Ctrl: Ctrl with the key that types a Latin
// letter gives that letter's code (Ctrl+S wherever the layout puts S), and with any other key the
// code of the key's place.
#pragma once

#include "platform/key_code.h"
#include "platform/keyboard.h"
#include "platform/keyboard/pc_key.h"

namespace zeft::platform {

// The shift keys held and the locks on: the BIOS's keyboard flags.
struct KeyboardState {
  bool left_shift = false;
  bool right_shift = false;
  bool left_ctrl = false;
  bool right_ctrl = false;
  bool left_alt = false;
  bool right_alt = false;
  bool caps_lock = false;
  bool num_lock = false;
  bool scroll_lock = false;
  bool insert = false;

  bool shift() const { return left_shift || right_shift; }
  bool ctrl() const { return left_ctrl || right_ctrl; }
  bool alt() const { return left_alt || right_alt; }
  friend bool operator==(const KeyboardState&, const KeyboardState&) = default;
};

// A key pressed or let go, from any source.
struct KeyEvent {
  PcKey key = PcKey::none;
  bool pressed = true;  // false: let go
  // The Latin letter ('a' to 'z') the host's layout types with this key, if any (0: none).
  char layout_letter = 0;
  // The host's layout is at its AltGr level: the press types the layout's character, and the Alt
  // and Ctrl the host reports with it (some systems report AltGr as Ctrl+Alt) are not the PC's.
  bool alt_graph = false;
  // Shift keys the host says are held, though their presses were not seen here (they were
  // pressed before the keyboard had the focus).
  bool host_shift = false;
  bool host_ctrl = false;
  bool host_alt = false;
};

// What a key event gives the program.
struct KeyStroke {
  KeyCode code;  // empty: nothing
  // A character of the learner's layout: `code` holds the PC's own; a host with a layout types
  // its character in place of it.
  bool typed = false;
  bool ends_run = false;  // F10 or Alt+0
  friend bool operator==(const KeyStroke&, const KeyStroke&) = default;
};

// What pressing `key` gives under `state`, by the table and the rules above; `layout_letter` as
// in KeyEvent. Alt with a keypad digit gives nothing here: its code is composed over several
// presses, which PcKeyboard does.
KeyStroke bios_keystroke(PcKey key, const KeyboardState& state, char layout_letter = 0);

// The PC key, and whether Shift is held, that types `ch` (printable ASCII) on the PC's own layout.
struct TypingKey {
  PcKey key = PcKey::none;
  bool shift = false;
};
TypingKey typing_key_of(char ch);

// The keyboard's state over a run: the shift keys as their presses and releases left them, the
// locks as their presses toggled them (or as the host reports them), the composing of a code
// under Alt.
class PcKeyboard {
 public:
  // Takes a key pressed or let go, and returns what it gives (a code composed under Alt comes
  // with the release of the Alt key).
  KeyStroke key_event(const KeyEvent& event);
  // Takes over a lock's state from a host that keeps it (the lights of its keyboard).
  void set_num_lock(bool on);
  void set_caps_lock(bool on);
  // The host lost the keyboard: keys let go elsewhere never report here.
  void release_all();

  const KeyboardState& state() const { return state_; }
  ShiftState shift_state() const { return ShiftState{state_.right_shift, state_.left_shift, state_.ctrl()}; }
  // Whether a character typed now is the layout's: neither Ctrl nor Alt is held (seen here, or
  // held as the host says).
  bool layout_types(bool host_ctrl = false, bool host_alt = false) const {
    return !state_.ctrl() && !state_.alt() && !host_ctrl && !host_alt;
  }

 private:
  // Returns true when `event` was a shift or lock key's own press or release.
  bool track(const KeyEvent& event, const KeyboardState& held);

  KeyboardState state_;
  int composed_ = -1;  // the code composed under Alt so far; -1: none
};

// Whether `key` belongs to the typing block, whose characters the layout gives.
bool is_typing_key(PcKey key);

}  // namespace zeft::platform
