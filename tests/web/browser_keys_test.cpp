/*
 * A table of key presses, each run through a new translator, fixes which PC key codes a browser
 * key event becomes and whether it asks for the run to end. A separate test feeds several events
 * to one translator, because held Ctrl and Shift keys are state that outlives a single call. In
 * both, key_down reports through a BrowserKeyActions passed in by the caller. Many rows repeat one
 * physical key with other text, modifiers or Num Lock, to show which of these decides the result.
 */
#include "platform/web/browser_keys.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/key_code.h"

namespace zeft::platform {
namespace {

// One table row. The keys are compared as a whole sequence, so an extra code fails as surely as a
// missing one, and an empty list means the press must type nothing.
struct Press {
  const char* name;
  BrowserKeyEvent event;
  std::vector<KeyCode> keys;
  bool end_request = false;
};

// The flags are positional, so a row spells out the earlier ones to reach a later one: in
// key("Digit0", "0", false, false, true) the third flag is Alt. Keypad rows that leave num_lock
// out are the Num Lock off cases.
BrowserKeyEvent key(const char* code, const char* typed = "", bool shift = false, bool ctrl = false, bool alt = false,
                    bool num_lock = false, bool alt_graph = false) {
  return BrowserKeyEvent{code, typed, shift, ctrl, alt, num_lock, alt_graph};
}

// Takes a code page 866 byte, not Unicode: the typed "В" is expected as ch('\x82').
KeyCode ch(char c) { return ordinary_key(c); }

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Press.
void PrintTo(const Press& p, std::ostream* os) { *os << p.name; }

class BrowserKeyPress : public ::testing::TestWithParam<Press> {};

// The modifiers reach the translator only through the event's own flags here: the Ctrl+S row sends
// no earlier ControlLeft press, yet expects keys::ctrl_s.
TEST_P(BrowserKeyPress, GivesThePcKeyCodes) {
  const Press& p = GetParam();
  BrowserKeyTranslator translator;
  BrowserKeyActions out;
  translator.key_down(p.event, out);
  EXPECT_EQ(out.keys, p.keys) << p.name;
  EXPECT_EQ(out.end_request, p.end_request) << p.name;
}

// Plain letters follow the typed text, but Ctrl with a letter follows the key's place: KeyP gives
// 16, P being the 16th letter, even when the layout types "з". Tests are named by row index
// because GoogleTest allows no spaces or punctuation in names, so a row inserted midway renumbers
// those after it.
INSTANTIATE_TEST_SUITE_P(
    Keys, BrowserKeyPress,
    ::testing::Values(
        Press{"a letter as the layout types it", key("KeyA", "a"), {ch('a')}},
        Press{"a Cyrillic letter into code page 866", key("KeyD", "В", true), {ch('\x82')}},
        Press{"a character code page 866 lacks", key("KeyE", "€"), {}}, Press{"F1", key("F1", "F1"), {keys::f1}},
        Press{"Shift+F3", key("F3", "F3", true), {extended_key(86)}},
        Press{"F10 ends the run", key("F10", "F10"), {}, true},
        Press{"Alt+0 ends the run", key("Digit0", "0", false, false, true), {}, true},
        Press{"Alt+1 stands for F1", key("Digit1", "1", false, false, true), {keys::f1}},
        Press{"Ins", key("Insert", "Insert"), {keys::ins}}, Press{"Del", key("Delete", "Delete"), {keys::del}},
        Press{"Ctrl+Left", key("ArrowLeft", "ArrowLeft", false, true), {extended_key(115)}},
        Press{"keypad 0 with Num Lock on types 0", key("Numpad0", "0", false, false, false, true), {ch('0')}},
        Press{"keypad 0 with Num Lock off is Ins", key("Numpad0", "Insert"), {keys::ins}},
        Press{"keypad point with Num Lock off is Del", key("NumpadDecimal", "Delete"), {keys::del}},
        Press{"Shift turns the keypad to digits", key("Numpad7", "Home", true), {ch('7')}},
        Press{"keypad 5 with Num Lock off gives nothing", key("Numpad5", "Clear"), {}},
        Press{"Ctrl+Pause is Ctrl+Break", key("Pause", "Cancel", false, true), {keys::ctrl_c}},
        Press{"Ctrl+Scroll Lock is Ctrl+Break", key("ScrollLock", "ScrollLock", false, true), {keys::ctrl_c}},
        Press{"Pause alone is the pause of Ctrl+Num Lock", key("Pause", "Pause"), {keys::pause}},
        Press{"Ctrl+Num Lock", key("NumLock", "NumLock", false, true), {keys::pause}},
        Press{"Ctrl+Num Lock reported as Pause", key("NumLock", "Pause", false, true, false, true), {keys::pause}},
        Press{"Num Lock alone", key("NumLock", "NumLock", false, false, false, true), {}},
        Press{"Ctrl+S", key("KeyS", "s", false, true), {keys::ctrl_s}},
        Press{"Ctrl+S in a Russian layout", key("KeyS", "ы", false, true), {keys::ctrl_s}},
        Press{"Ctrl+C", key("KeyC", "c", false, true), {keys::ctrl_c}},
        Press{"Ctrl+P types 16, as on the PC", key("KeyP", "p", false, true), {ch('\x10')}},
        Press{"Ctrl+P in a Cyrillic layout", key("KeyP", "з", false, true), {ch('\x10')}},
        Press{"Ctrl+PrtSc", key("PrintScreen", "PrintScreen", false, true), {keys::ctrl_prtsc}},
        Press{"Ctrl+Z in a Russian layout is the key's place", key("KeyZ", "я", false, true), {ch('\x1a')}},
        Press{"Ctrl+[", key("BracketLeft", "[", false, true), {ch('\x1b')}},
        Press{"Alt+Q", key("KeyQ", "q", false, false, true), {extended_key(16)}},
        Press{"AltGr reported as Ctrl+Alt types its character",
              key("KeyE", "ё", false, true, true, false, true),
              {ch('\xf1')}},
        Press{"Ctrl+Alt without AltGr is Alt, which the PC reads first",
              key("KeyE", "e", false, true, true),
              {extended_key(18)}},
        Press{"Enter", key("Enter", "Enter"), {keys::enter}},
        Press{"keypad Enter", key("NumpadEnter", "Enter"), {keys::enter}},
        Press{"Shift+Tab", key("Tab", "Tab", true), {extended_key(15)}},
        Press{"Backspace", key("Backspace", "Backspace"), {keys::backspace}},
        Press{"Esc", key("Escape", "Escape"), {keys::esc}},
        Press{"a modifier alone types nothing", key("ShiftLeft", "Shift", true), {}},
        Press{"a dead key types nothing", key("Quote", "Dead"), {}}),
    [](const ::testing::TestParamInfo<Press>& param) { return "case" + std::to_string(param.index); });

TEST(BrowserKeyTranslator, TracksCtrlAndBothShiftsUntilReleasedOrTheFocusGoes) {
  BrowserKeyTranslator translator;
  BrowserKeyActions out;
  translator.key_down(key("ControlLeft", "Control", false, true), out);
  translator.key_down(key("ShiftLeft", "Shift", true, true), out);
  // Both Shift keys report the same typed text, so only the code tells them apart.
  translator.key_down(key("ShiftRight", "Shift", true, true), out);
  EXPECT_EQ(translator.shift_state(), (ShiftState{true, true, true}));

  // This event's flags say neither Shift nor Ctrl is down, yet the left Shift and Ctrl must stay
  // held: a release clears just the key it names.
  translator.key_up(key("ShiftRight", "Shift"));
  EXPECT_EQ(translator.shift_state(), (ShiftState{false, true, true}));

  // Key releases go elsewhere once the page loses focus, so held keys must be dropped here or they
  // would seem stuck.
  translator.focus_lost();
  EXPECT_EQ(translator.shift_state(), ShiftState{});
  EXPECT_TRUE(out.keys.empty());
}

}  // namespace
}  // namespace zeft::platform
