/*
 * Turns SDL events into key codes and requests added to a KeyActions. A press goes through the key
 * map into a KeyEvent, the PC keyboard answers with a KeyStroke, and give() either sends its code
 * or leaves the character to the text event. Two fields link a press to the text after it:
 * undecided_ holds a press under the right Alt until the next event settles it, and drop_text_
 * marks a character already given. Events must therefore come in SDL's order, with flush() once
 * they run out.
 */
#include "platform/window/key_translator.h"

#include <string_view>
#include <utility>

#include "platform/code_page.h"

namespace zeft::platform {

namespace {

struct KeyRow {
  SDL_Scancode code;
  PcKey key;
};

// SDL's names of the physical keys, by their place on a US keyboard.
constexpr KeyRow key_map[] = {
    {SDL_SCANCODE_ESCAPE, PcKey::esc},
    {SDL_SCANCODE_1, PcKey::digit1},
    {SDL_SCANCODE_2, PcKey::digit2},
    {SDL_SCANCODE_3, PcKey::digit3},
    {SDL_SCANCODE_4, PcKey::digit4},
    {SDL_SCANCODE_5, PcKey::digit5},
    {SDL_SCANCODE_6, PcKey::digit6},
    {SDL_SCANCODE_7, PcKey::digit7},
    {SDL_SCANCODE_8, PcKey::digit8},
    {SDL_SCANCODE_9, PcKey::digit9},
    {SDL_SCANCODE_0, PcKey::digit0},
    {SDL_SCANCODE_MINUS, PcKey::minus},
    {SDL_SCANCODE_EQUALS, PcKey::equals},
    {SDL_SCANCODE_BACKSPACE, PcKey::backspace},
    {SDL_SCANCODE_TAB, PcKey::tab},
    {SDL_SCANCODE_Q, PcKey::q},
    {SDL_SCANCODE_W, PcKey::w},
    {SDL_SCANCODE_E, PcKey::e},
    {SDL_SCANCODE_R, PcKey::r},
    {SDL_SCANCODE_T, PcKey::t},
    {SDL_SCANCODE_Y, PcKey::y},
    {SDL_SCANCODE_U, PcKey::u},
    {SDL_SCANCODE_I, PcKey::i},
    {SDL_SCANCODE_O, PcKey::o},
    {SDL_SCANCODE_P, PcKey::p},
    {SDL_SCANCODE_LEFTBRACKET, PcKey::left_bracket},
    {SDL_SCANCODE_RIGHTBRACKET, PcKey::right_bracket},
    {SDL_SCANCODE_RETURN, PcKey::enter},
    {SDL_SCANCODE_LCTRL, PcKey::left_ctrl},
    {SDL_SCANCODE_A, PcKey::a},
    {SDL_SCANCODE_S, PcKey::s},
    {SDL_SCANCODE_D, PcKey::d},
    {SDL_SCANCODE_F, PcKey::f},
    {SDL_SCANCODE_G, PcKey::g},
    {SDL_SCANCODE_H, PcKey::h},
    {SDL_SCANCODE_J, PcKey::j},
    {SDL_SCANCODE_K, PcKey::k},
    {SDL_SCANCODE_L, PcKey::l},
    {SDL_SCANCODE_SEMICOLON, PcKey::semicolon},
    {SDL_SCANCODE_APOSTROPHE, PcKey::quote},
    {SDL_SCANCODE_GRAVE, PcKey::backquote},
    {SDL_SCANCODE_LSHIFT, PcKey::left_shift},
    {SDL_SCANCODE_BACKSLASH, PcKey::backslash},
    {SDL_SCANCODE_NONUSHASH, PcKey::backslash},  // the same key of an ISO keyboard
    {SDL_SCANCODE_Z, PcKey::z},
    {SDL_SCANCODE_X, PcKey::x},
    {SDL_SCANCODE_C, PcKey::c},
    {SDL_SCANCODE_V, PcKey::v},
    {SDL_SCANCODE_B, PcKey::b},
    {SDL_SCANCODE_N, PcKey::n},
    {SDL_SCANCODE_M, PcKey::m},
    {SDL_SCANCODE_COMMA, PcKey::comma},
    {SDL_SCANCODE_PERIOD, PcKey::period},
    {SDL_SCANCODE_SLASH, PcKey::slash},
    {SDL_SCANCODE_RSHIFT, PcKey::right_shift},
    {SDL_SCANCODE_KP_MULTIPLY, PcKey::keypad_star},
    {SDL_SCANCODE_LALT, PcKey::left_alt},
    {SDL_SCANCODE_SPACE, PcKey::space},
    {SDL_SCANCODE_CAPSLOCK, PcKey::caps_lock},
    {SDL_SCANCODE_F1, PcKey::f1},
    {SDL_SCANCODE_F2, PcKey::f2},
    {SDL_SCANCODE_F3, PcKey::f3},
    {SDL_SCANCODE_F4, PcKey::f4},
    {SDL_SCANCODE_F5, PcKey::f5},
    {SDL_SCANCODE_F6, PcKey::f6},
    {SDL_SCANCODE_F7, PcKey::f7},
    {SDL_SCANCODE_F8, PcKey::f8},
    {SDL_SCANCODE_F9, PcKey::f9},
    {SDL_SCANCODE_F10, PcKey::f10},
    {SDL_SCANCODE_NUMLOCKCLEAR, PcKey::num_lock},
    {SDL_SCANCODE_SCROLLLOCK, PcKey::scroll_lock},
    {SDL_SCANCODE_KP_7, PcKey::keypad7},
    {SDL_SCANCODE_KP_8, PcKey::keypad8},
    {SDL_SCANCODE_KP_9, PcKey::keypad9},
    {SDL_SCANCODE_KP_MINUS, PcKey::keypad_minus},
    {SDL_SCANCODE_KP_4, PcKey::keypad4},
    {SDL_SCANCODE_KP_5, PcKey::keypad5},
    {SDL_SCANCODE_KP_6, PcKey::keypad6},
    {SDL_SCANCODE_KP_PLUS, PcKey::keypad_plus},
    {SDL_SCANCODE_KP_1, PcKey::keypad1},
    {SDL_SCANCODE_KP_2, PcKey::keypad2},
    {SDL_SCANCODE_KP_3, PcKey::keypad3},
    {SDL_SCANCODE_KP_0, PcKey::keypad0},
    {SDL_SCANCODE_KP_PERIOD, PcKey::keypad_period},
    {SDL_SCANCODE_NONUSBACKSLASH, PcKey::intl_backslash},
    {SDL_SCANCODE_F11, PcKey::f11},
    {SDL_SCANCODE_F12, PcKey::f12},
    {SDL_SCANCODE_KP_ENTER, PcKey::keypad_enter},
    {SDL_SCANCODE_RCTRL, PcKey::right_ctrl},
    {SDL_SCANCODE_KP_DIVIDE, PcKey::keypad_slash},
    {SDL_SCANCODE_PRINTSCREEN, PcKey::print_screen},
    {SDL_SCANCODE_RALT, PcKey::right_alt},
    {SDL_SCANCODE_HOME, PcKey::home},
    {SDL_SCANCODE_UP, PcKey::up},
    {SDL_SCANCODE_PAGEUP, PcKey::page_up},
    {SDL_SCANCODE_LEFT, PcKey::left},
    {SDL_SCANCODE_RIGHT, PcKey::right},
    {SDL_SCANCODE_END, PcKey::end},
    {SDL_SCANCODE_DOWN, PcKey::down},
    {SDL_SCANCODE_PAGEDOWN, PcKey::page_down},
    {SDL_SCANCODE_INSERT, PcKey::insert},
    {SDL_SCANCODE_DELETE, PcKey::del},
    {SDL_SCANCODE_PAUSE, PcKey::pause},
};

// The Latin letter the desktop's layout puts on a key (SDL's key symbol), or 0.
char layout_letter(SDL_Keycode sym) {
  // SDL's symbols for Latin letters are their lowercase ASCII codes, so the cast loses nothing; a
  // Cyrillic letter's symbol lies outside the range and gives 0.
  if (sym >= SDLK_a && sym <= SDLK_z) return static_cast<char>(sym);
  return 0;
}

// A letter and its capital count as one character.
char32_t folded(char32_t ch) {
  if (ch >= U'A' && ch <= U'Z') return ch + (U'a' - U'A');
  // Capital and small letters run in the same order 32 apart, so one offset serves: Ф (U+0424)
  // becomes ф (U+0444). Ё stands outside that run and needs its own line.
  if (ch >= U'А' && ch <= U'Я') return ch + (U'а' - U'А');
  if (ch == U'Ё') return U'ё';
  return ch;
}

}  // namespace

PcKey pc_key_of(SDL_Scancode code) {
  for (const auto& row : key_map) {
    if (row.code == code) return row.key;
  }
  return PcKey::none;
}

// Two scancodes map to PcKey::backslash; the search stops at the first row, so the answer is
// SDL_SCANCODE_BACKSLASH, not SDL_SCANCODE_NONUSHASH.
SDL_Scancode scancode_of(PcKey key) {
  for (const auto& row : key_map) {
    if (row.key == key) return row.code;
  }
  return SDL_SCANCODE_UNKNOWN;
}

void KeyTranslator::give(const KeyStroke& stroke, KeyActions& out) {
  if (stroke.ends_run) out.end_request = true;
  // A typed character comes as the layout's, in its text event.
  if (stroke.typed || stroke.code.empty()) return;
  out.keys.push_back(stroke.code);
  // An ordinary code arms the drop of the text event that repeats it; an extended code disarms it.
  drop_text_ = !is_extended(stroke.code);
}

void KeyTranslator::flush(KeyActions& out) {
  if (!undecided_) return;
  // Copied out and cleared before give(), so one press is answered once. Its alt_graph is still
  // false, since key_event() holds back only such presses, and the PC keyboard therefore takes it
  // as plain Alt.
  const KeyEvent event = undecided_->event;
  undecided_.reset();
  give(pc_.key_event(event), out);
}

void KeyTranslator::translate(const SDL_Event& event, KeyActions& out) {
  // Text is handled before flush(), as it alone can answer a waiting press with AltGr. Every other
  // event, even a mouse movement, settles that press as Alt.
  if (event.type == SDL_TEXTINPUT) {
    text(event.text.text, out);
    return;
  }
  flush(out);
  switch (event.type) {
    case SDL_QUIT:
      out.end_request = true;
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) out.end_request = true;
      // Keys released in another window never report here.
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) pc_.release_all();
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      key_event(event.key, event.type == SDL_KEYDOWN, out);
      break;
    default:
      break;
  }
}

void KeyTranslator::key_event(const SDL_KeyboardEvent& key, bool pressed, KeyActions& out) {
  const SDL_Keysym& sym = key.keysym;
  const PcKey pc_key = pc_key_of(sym.scancode);
  KeyEvent event{pc_key,
                 pressed,
                 layout_letter(sym.sym),
                 (sym.mod & KMOD_MODE) != 0,
                 (sym.mod & KMOD_SHIFT) != 0,
                 (sym.mod & KMOD_CTRL) != 0,
                 (sym.mod & KMOD_ALT) != 0};
  // Both locks are set before the event reaches the PC keyboard, or this key would be judged by
  // the lock state of an earlier one.
  pc_.set_num_lock((sym.mod & KMOD_NUM) != 0);
  pc_.set_caps_lock((sym.mod & KMOD_CAPS) != 0);
  // A release goes straight to the PC keyboard, so letting go of F11 or F4 does not repeat the
  // window's own action.
  if (!pressed) {
    give(pc_.key_event(event), out);
    return;
  }
  // A press whose text event never came must not swallow the text of this one.
  drop_text_ = false;
  const KeyboardState& held = pc_.state();
  // Either source is enough: SDL's modifiers still show an Alt that the PC keyboard forgot when
  // the focus was lost.
  const bool alt = held.alt() || event.host_alt;
  if (pc_key == PcKey::f11) {
    out.toggle_full_screen = true;
    return;
  }
  if (pc_key == PcKey::f4 && alt) {
    out.end_request = true;
    return;
  }
  // One source is enough to show the right Alt down, but both must show the left one up.
  const bool right_alt_alone =
      (held.right_alt || (sym.mod & KMOD_RALT) != 0) && !held.left_alt && (sym.mod & KMOD_LALT) == 0;
  // With KMOD_MODE set, SDL has already named AltGr and there is nothing to wait for.
  if (right_alt_alone && !event.alt_graph && is_typing_key(pc_key)) {
    undecided_ = AltGrQuestion{event, static_cast<char32_t>(sym.sym)};
    return;
  }
  give(pc_.key_event(event), out);
}

void KeyTranslator::text(const char* utf8, KeyActions& out) {
  const std::string_view text(utf8);
  if (undecided_) {
    std::size_t pos = 0;
    const char32_t first = text.empty() ? 0 : next_utf8(text, pos);
    KeyEvent event = undecided_->event;
    // A key whose own character is q, with the text @, was pressed with AltGr; with the text Q,
    // folded to q, it was plain Alt. Empty text also counts as Alt.
    event.alt_graph = first != 0 && folded(first) != folded(undecided_->own);
    undecided_.reset();
    give(pc_.key_event(event), out);
    // For plain Alt the stroke just given is the whole answer; only AltGr's text goes on to the
    // loop below.
    if (!event.alt_graph) return;
  } else if (std::exchange(drop_text_, false) || !pc_.layout_types()) {
    // The key gave its character itself, or Ctrl or Alt made it a control or extended code.
    return;
  }
  std::size_t pos = 0;
  // One event may carry several characters. A control character, or one without a byte in code
  // page 866, is passed over and the rest are still typed.
  while (pos < text.size()) {
    const char32_t ch = next_utf8(text, pos);
    if (ch < 32 || ch == 127) continue;
    if (const auto byte = cp866_from_unicode(ch)) out.keys.push_back(ordinary_key(static_cast<char>(*byte)));
  }
}

}  // namespace zeft::platform
