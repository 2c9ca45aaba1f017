/*
 * Keeps one table that pairs keys with their names and serves both queries from it. A name is
 * found by a linear search of the table, while the list of keys is copied out of it at compile
 * time. A key added to the table therefore reaches both the lookup and the list without a second
 * edit. All the data is constant, so the functions share no changing state and need no set-up
 * call.
 */
#include "platform/keyboard/pc_key.h"

#include <array>
#include <iterator>

namespace zeft::platform {

namespace {

struct KeyName {
  PcKey key;
  std::string_view name;
};

// Rows stand in ascending order of the full enum value, and the list of keys inherits that order,
// so a new row belongs at its numeric place. Keys with a prefix come after the plain ones: Up,
// 0xE048, follows F12, 0x58. PcKey::none has no row.
constexpr KeyName key_names[] = {
    {PcKey::esc, "Esc"},
    {PcKey::digit1, "1"},
    {PcKey::digit2, "2"},
    {PcKey::digit3, "3"},
    {PcKey::digit4, "4"},
    {PcKey::digit5, "5"},
    {PcKey::digit6, "6"},
    {PcKey::digit7, "7"},
    {PcKey::digit8, "8"},
    {PcKey::digit9, "9"},
    {PcKey::digit0, "0"},
    {PcKey::minus, "-"},
    {PcKey::equals, "="},
    {PcKey::backspace, "Backspace"},
    {PcKey::tab, "Tab"},
    {PcKey::q, "Q"},
    {PcKey::w, "W"},
    {PcKey::e, "E"},
    {PcKey::r, "R"},
    {PcKey::t, "T"},
    {PcKey::y, "Y"},
    {PcKey::u, "U"},
    {PcKey::i, "I"},
    {PcKey::o, "O"},
    {PcKey::p, "P"},
    {PcKey::left_bracket, "["},
    {PcKey::right_bracket, "]"},
    {PcKey::enter, "Enter"},
    {PcKey::left_ctrl, "Left Ctrl"},
    {PcKey::a, "A"},
    {PcKey::s, "S"},
    {PcKey::d, "D"},
    {PcKey::f, "F"},
    {PcKey::g, "G"},
    {PcKey::h, "H"},
    {PcKey::j, "J"},
    {PcKey::k, "K"},
    {PcKey::l, "L"},
    {PcKey::semicolon, ";"},
    {PcKey::quote, "'"},
    {PcKey::backquote, "`"},
    {PcKey::left_shift, "Left Shift"},
    {PcKey::backslash, "\\"},
    {PcKey::z, "Z"},
    {PcKey::x, "X"},
    {PcKey::c, "C"},
    {PcKey::v, "V"},
    {PcKey::b, "B"},
    {PcKey::n, "N"},
    {PcKey::m, "M"},
    {PcKey::comma, ","},
    {PcKey::period, "."},
    {PcKey::slash, "/"},
    {PcKey::right_shift, "Right Shift"},
    {PcKey::keypad_star, "Keypad *"},
    {PcKey::left_alt, "Left Alt"},
    {PcKey::space, "Space"},
    {PcKey::caps_lock, "Caps Lock"},
    {PcKey::f1, "F1"},
    {PcKey::f2, "F2"},
    {PcKey::f3, "F3"},
    {PcKey::f4, "F4"},
    {PcKey::f5, "F5"},
    {PcKey::f6, "F6"},
    {PcKey::f7, "F7"},
    {PcKey::f8, "F8"},
    {PcKey::f9, "F9"},
    {PcKey::f10, "F10"},
    {PcKey::num_lock, "Num Lock"},
    {PcKey::scroll_lock, "Scroll Lock"},
    {PcKey::keypad7, "Keypad 7"},
    {PcKey::keypad8, "Keypad 8"},
    {PcKey::keypad9, "Keypad 9"},
    {PcKey::keypad_minus, "Keypad -"},
    {PcKey::keypad4, "Keypad 4"},
    {PcKey::keypad5, "Keypad 5"},
    {PcKey::keypad6, "Keypad 6"},
    {PcKey::keypad_plus, "Keypad +"},
    {PcKey::keypad1, "Keypad 1"},
    {PcKey::keypad2, "Keypad 2"},
    {PcKey::keypad3, "Keypad 3"},
    {PcKey::keypad0, "Keypad 0"},
    {PcKey::keypad_period, "Keypad ."},
    {PcKey::intl_backslash, "102nd key"},
    {PcKey::f11, "F11"},
    {PcKey::f12, "F12"},
    {PcKey::keypad_enter, "Keypad Enter"},
    {PcKey::right_ctrl, "Right Ctrl"},
    {PcKey::keypad_slash, "Keypad /"},
    {PcKey::print_screen, "PrtSc"},
    {PcKey::right_alt, "Right Alt"},
    {PcKey::home, "Home"},
    {PcKey::up, "Up"},
    {PcKey::page_up, "PgUp"},
    {PcKey::left, "Left"},
    {PcKey::right, "Right"},
    {PcKey::end, "End"},
    {PcKey::down, "Down"},
    {PcKey::page_down, "PgDn"},
    {PcKey::insert, "Ins"},
    {PcKey::del, "Del"},
    {PcKey::pause, "Pause"},
};

// The array takes its size from the table, so the two can't differ in length.
constexpr std::array<PcKey, std::size(key_names)> every_key = [] {
  std::array<PcKey, std::size(key_names)> keys{};
  for (std::size_t i = 0; i < keys.size(); ++i) keys[i] = key_names[i].key;
  return keys;
}();

}  // namespace

// The view returned points at a string literal and stays valid for the whole run. PcKey::none, or
// a value without a row, gives "none".
std::string_view pc_key_name(PcKey key) {
  for (const auto& [k, name] : key_names) {
    // Compares the whole 16-bit value, not the scan code alone, so keypad 8 (0x48) and Up (0xE048)
    // keep separate names.
    if (k == key) return name;
  }
  return "none";
}

// The span refers to the static array and copies nothing, so callers may hold it for as long as
// they like.
std::span<const PcKey> all_pc_keys() { return every_key; }

}  // namespace zeft::platform
