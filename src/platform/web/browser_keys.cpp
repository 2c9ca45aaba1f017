/*
 * Translates a browser key event in two steps: a table turns the physical key's name into a PC
 * key, and the PC keyboard held by the translator then decides what the press or release gives.
 * What comes out is a fixed key code or the character the learner's layout typed, and possibly a
 * request to end the run. Presses and releases must both be fed in, in the order they happen,
 * because the keyboard's state carries over from one event to the next.
 */
#include "platform/web/browser_keys.h"

#include <optional>

#include "platform/code_page.h"

namespace zeft::platform {

namespace {

// The rows view string literals, so the name that browser_code_of returns stays valid for the
// whole run.
struct CodeRow {
  std::string_view code;
  PcKey key;
};

// The browser's names of the physical keys (UI Events KeyboardEvent code values).
constexpr CodeRow key_map[] = {
    {"Escape", PcKey::esc},
    {"Digit1", PcKey::digit1},
    {"Digit2", PcKey::digit2},
    {"Digit3", PcKey::digit3},
    {"Digit4", PcKey::digit4},
    {"Digit5", PcKey::digit5},
    {"Digit6", PcKey::digit6},
    {"Digit7", PcKey::digit7},
    {"Digit8", PcKey::digit8},
    {"Digit9", PcKey::digit9},
    {"Digit0", PcKey::digit0},
    {"Minus", PcKey::minus},
    {"Equal", PcKey::equals},
    {"Backspace", PcKey::backspace},
    {"Tab", PcKey::tab},
    {"KeyQ", PcKey::q},
    {"KeyW", PcKey::w},
    {"KeyE", PcKey::e},
    {"KeyR", PcKey::r},
    {"KeyT", PcKey::t},
    {"KeyY", PcKey::y},
    {"KeyU", PcKey::u},
    {"KeyI", PcKey::i},
    {"KeyO", PcKey::o},
    {"KeyP", PcKey::p},
    {"BracketLeft", PcKey::left_bracket},
    {"BracketRight", PcKey::right_bracket},
    {"Enter", PcKey::enter},
    {"ControlLeft", PcKey::left_ctrl},
    {"KeyA", PcKey::a},
    {"KeyS", PcKey::s},
    {"KeyD", PcKey::d},
    {"KeyF", PcKey::f},
    {"KeyG", PcKey::g},
    {"KeyH", PcKey::h},
    {"KeyJ", PcKey::j},
    {"KeyK", PcKey::k},
    {"KeyL", PcKey::l},
    {"Semicolon", PcKey::semicolon},
    {"Quote", PcKey::quote},
    {"Backquote", PcKey::backquote},
    {"ShiftLeft", PcKey::left_shift},
    {"Backslash", PcKey::backslash},
    {"KeyZ", PcKey::z},
    {"KeyX", PcKey::x},
    {"KeyC", PcKey::c},
    {"KeyV", PcKey::v},
    {"KeyB", PcKey::b},
    {"KeyN", PcKey::n},
    {"KeyM", PcKey::m},
    {"Comma", PcKey::comma},
    {"Period", PcKey::period},
    {"Slash", PcKey::slash},
    {"ShiftRight", PcKey::right_shift},
    {"NumpadMultiply", PcKey::keypad_star},
    {"AltLeft", PcKey::left_alt},
    {"Space", PcKey::space},
    {"CapsLock", PcKey::caps_lock},
    {"F1", PcKey::f1},
    {"F2", PcKey::f2},
    {"F3", PcKey::f3},
    {"F4", PcKey::f4},
    {"F5", PcKey::f5},
    {"F6", PcKey::f6},
    {"F7", PcKey::f7},
    {"F8", PcKey::f8},
    {"F9", PcKey::f9},
    {"F10", PcKey::f10},
    {"NumLock", PcKey::num_lock},
    {"ScrollLock", PcKey::scroll_lock},
    {"Numpad7", PcKey::keypad7},
    {"Numpad8", PcKey::keypad8},
    {"Numpad9", PcKey::keypad9},
    {"NumpadSubtract", PcKey::keypad_minus},
    {"Numpad4", PcKey::keypad4},
    {"Numpad5", PcKey::keypad5},
    {"Numpad6", PcKey::keypad6},
    {"NumpadAdd", PcKey::keypad_plus},
    {"Numpad1", PcKey::keypad1},
    {"Numpad2", PcKey::keypad2},
    {"Numpad3", PcKey::keypad3},
    {"Numpad0", PcKey::keypad0},
    {"NumpadDecimal", PcKey::keypad_period},
    {"IntlBackslash", PcKey::intl_backslash},
    {"F11", PcKey::f11},
    {"F12", PcKey::f12},
    {"NumpadEnter", PcKey::keypad_enter},
    {"ControlRight", PcKey::right_ctrl},
    {"NumpadDivide", PcKey::keypad_slash},
    {"PrintScreen", PcKey::print_screen},
    {"AltRight", PcKey::right_alt},
    {"Home", PcKey::home},
    {"ArrowUp", PcKey::up},
    {"PageUp", PcKey::page_up},
    {"ArrowLeft", PcKey::left},
    {"ArrowRight", PcKey::right},
    {"End", PcKey::end},
    {"ArrowDown", PcKey::down},
    {"PageDown", PcKey::page_down},
    {"Insert", PcKey::insert},
    {"Delete", PcKey::del},
    {"Pause", PcKey::pause},
};

// The one character of `key` when the layout typed one ("a", "ф", "1"); named keys ("Enter",
// "Shift", "Dead") are longer.
std::optional<char32_t> typed_character(std::string_view key) {
  std::size_t pos = 0;
  if (key.empty()) return std::nullopt;
  const char32_t ch = next_utf8(key, pos);
  // Bytes left over mean more than one character: "ф" takes two bytes and passes, "Enter" has some
  // left after its E and is refused.
  if (pos != key.size()) return std::nullopt;
  return ch;
}

// The Latin letter the layout typed, in lower case, or 0.
char layout_letter(std::string_view key) {
  const auto typed = typed_character(key);
  if (typed && *typed >= U'a' && *typed <= U'z') return static_cast<char>(*typed);
  // "Q" is 0x51; less 0x41 plus 0x61 it becomes 0x71, "q".
  if (typed && *typed >= U'A' && *typed <= U'Z') return static_cast<char>(*typed - U'A' + U'a');
  return 0;
}

// Typed text: anything code page 866 lacks is ignored, as are the control characters.
void type_text(std::string_view key, BrowserKeyActions& out) {
  if (const auto typed = typed_character(key); typed && *typed >= 32 && *typed != 127) {
    // For example, "ф" (U+0444) goes out as the byte 0xE4.
    if (const auto byte = cp866_from_unicode(*typed)) out.keys.push_back(ordinary_key(static_cast<char>(*byte)));
  }
}

// Ending the run and giving a key are tested apart, so one stroke may do both. When the stroke
// types, the layout's text is used and stroke.code is ignored; otherwise an empty code adds
// nothing.
void give(const KeyStroke& stroke, std::string_view typed, BrowserKeyActions& out) {
  if (stroke.ends_run) out.end_request = true;
  if (stroke.typed) {
    type_text(typed, out);
  } else if (!stroke.code.empty()) {
    out.keys.push_back(stroke.code);
  }
}

}  // namespace

PcKey pc_key_of(std::string_view code) {
  for (const auto& row : key_map) {
    if (row.code == code) return row.key;
  }
  return PcKey::none;
}

// No row holds PcKey::none, so that key gives an empty view, as does a key missing from the map.
std::string_view browser_code_of(PcKey key) {
  for (const auto& row : key_map) {
    if (row.key == key) return row.code;
  }
  return {};
}

KeyEvent BrowserKeyTranslator::pc_event(const BrowserKeyEvent& event, bool pressed) {
  // Set before the event reaches key_event, so that a keypad key is judged by the Num Lock state
  // reported with it.
  pc_.set_num_lock(event.num_lock);
  PcKey key = pc_key_of(event.code);
  // This is 0 for "ф" or "5". Without a code, "A" therefore becomes the key that types 'a', while
  // "5" stays PcKey::none and is left to key_down's text path.
  const char letter = layout_letter(event.key);
  // An event that names no key (an on-screen keyboard of the system, say) stands for the key that
  // types its character on the PC.
  if (key == PcKey::none && event.code.empty() && letter != 0) key = typing_key_of(letter).key;
  // The values are given by position, so their order must match the fields of KeyEvent.
  return KeyEvent{key, pressed, letter, event.alt_graph, event.shift, event.ctrl, event.alt};
}

void BrowserKeyTranslator::key_down(const BrowserKeyEvent& event, BrowserKeyActions& out) {
  const KeyEvent press = pc_event(event, true);
  // This branch returns before the PC keyboard sees the press. A key named "BrowserBack" is longer
  // than one character, so type_text adds nothing for it.
  if (press.key == PcKey::none) {
    // A key the PC does not have: its character, if the layout typed one.
    if (pc_.layout_types(event.ctrl, event.alt) || event.alt_graph) type_text(event.key, out);
    return;
  }
  give(pc_.key_event(press), event.key, out);
}

BrowserKeyActions BrowserKeyTranslator::key_up(const BrowserKeyEvent& event) {
  BrowserKeyActions out;
  // No text is passed, so a release cannot type event.key a second time; a stroke.code can still
  // come out.
  give(pc_.key_event(pc_event(event, false)), {}, out);
  return out;
}

}  // namespace zeft::platform
