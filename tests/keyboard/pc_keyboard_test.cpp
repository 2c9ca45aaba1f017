/*
 * Checks the PC key codes on two levels. The table cases call bios_keystroke with a shift state
 * built from bit flags, so a press is judged by its key, the shifts and the locks alone, with no
 * earlier events involved. The PcKeyboard tests instead feed presses and releases to one keyboard
 * object and look at the codes it returns and the state it keeps. Steps within such a test share
 * that object, so their order matters: a lock or shift left on by one step decides what the next
 * one gives.
 */
#include "platform/keyboard/pc_keyboard.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace zeft::platform {
namespace {

// Separate bits, so a table row can join them with |: ctrl | shift is 2 + 1 = 3, and state_of
// takes it apart again. A new flag needs the next free power of two and a line in state_of, or it
// has no effect.
enum Held : unsigned { none = 0, shift = 1, ctrl = 2, alt = 4, caps = 8, num = 16 };

// Sets the left-hand shift keys alone; the right-hand ones and the insert state keep their
// defaults. For 17, num | shift, left_shift and num_lock come out true and the rest false.
KeyboardState state_of(unsigned held) {
  KeyboardState s;
  s.left_shift = (held & shift) != 0;
  s.left_ctrl = (held & ctrl) != 0;
  s.left_alt = (held & alt) != 0;
  s.caps_lock = (held & caps) != 0;
  s.num_lock = (held & num) != 0;
  return s;
}

KeyCode ch(char c) { return ordinary_key(c); }
KeyCode ext(std::uint8_t scan_code) { return extended_key(scan_code); }

// One row: the press, and the whole keystroke wanted for it. The text labels the row in failure
// messages, so it should tell the row apart from its neighbours.
struct BiosCase {
  const char* what;
  PcKey key;
  unsigned held;
  KeyStroke want;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// BiosCase; without it a failing parameter would be printed as raw bytes.
void PrintTo(const BiosCase& c, std::ostream* os) { *os << c.what; }

// The second value marks a character that the layout types, as against a code fixed by the key
// itself. Plain A is typed('a'), while Enter is code(keys::enter).
KeyStroke typed(char c) { return KeyStroke{ch(c), true, false}; }
KeyStroke code(KeyCode k) { return KeyStroke{std::move(k), false, false}; }
const KeyStroke nothing{};
// The code is empty here as it is in nothing, so the last flag alone tells the two apart.
const KeyStroke ends_run{{}, false, true};

class BiosTable : public ::testing::TestWithParam<BiosCase> {};

// Compares the codes through describe_key so that a failure shows readable text, and checks the
// two flags separately: a right character with a wrong typed flag still fails.
TEST_P(BiosTable, GivesTheBiosCode) {
  const BiosCase& c = GetParam();
  const KeyStroke got = bios_keystroke(c.key, state_of(c.held));
  EXPECT_EQ(describe_key(got.code), describe_key(c.want.code)) << c.what;
  EXPECT_EQ(got.typed, c.want.typed) << c.what;
  EXPECT_EQ(got.ends_run, c.want.ends_run) << c.what;
}

// The function key rows sample columns that run in step with the key number. Ctrl+F2 is 95, so
// Ctrl's column starts at 94 for F1; Alt+F3 is 106, so Alt's starts at 104 and Alt+F9 is 104 + 8 =
// 112. Where two shifts are held, a row pins which one wins, as Alt does over Ctrl for Q.
const BiosCase bios_cases[] = {
    // Letters: the layout types them; Ctrl gives 1-26, Alt the key's scan code.
    {"A", PcKey::a, none, typed('a')},
    {"Shift+A", PcKey::a, shift, typed('A')},
    {"Ctrl+A", PcKey::a, ctrl, code(ch(1))},
    {"Ctrl+Shift+Z", PcKey::z, ctrl | shift, code(ch(26))},
    {"Alt+Q", PcKey::q, alt, code(ext(16))},
    {"Alt+M", PcKey::m, alt, code(ext(50))},
    {"Ctrl+Alt+Q is Alt+Q: the BIOS reads Alt first", PcKey::q, ctrl | alt, code(ext(16))},
    // Caps Lock turns the letters alone, and Shift turns them back.
    {"Caps Lock+A", PcKey::a, caps, typed('A')},
    {"Caps Lock+Shift+A", PcKey::a, caps | shift, typed('a')},
    {"Caps Lock+1", PcKey::digit1, caps, typed('1')},
    {"Caps Lock+Ctrl+A", PcKey::a, caps | ctrl, code(ch(1))},
    // The digits row.
    {"Shift+2", PcKey::digit2, shift, typed('@')},
    {"Ctrl+2 is extended 3", PcKey::digit2, ctrl, code(ext(3))},
    {"Ctrl+6 is 30", PcKey::digit6, ctrl, code(ch(30))},
    {"Ctrl+1 gives nothing", PcKey::digit1, ctrl, nothing},
    {"Alt+1 stands for F1", PcKey::digit1, alt, code(keys::f1)},
    {"Alt+9 stands for F9", PcKey::digit9, alt, code(keys::f9)},
    {"Alt+0 ends the run", PcKey::digit0, alt, ends_run},
    {"Alt+- is 130", PcKey::minus, alt, code(ext(130))},
    {"Alt+= is 131", PcKey::equals, alt, code(ext(131))},
    {"Ctrl+- is 31", PcKey::minus, ctrl, code(ch(31))},
    // Punctuation and the control keys.
    {"Ctrl+[ is Esc", PcKey::left_bracket, ctrl, code(keys::esc)},
    {"Ctrl+\\ is 28", PcKey::backslash, ctrl, code(ch(28))},
    {"Ctrl+] is 29", PcKey::right_bracket, ctrl, code(ch(29))},
    {"Ctrl+; gives nothing", PcKey::semicolon, ctrl, nothing},
    {"Alt+[ gives nothing", PcKey::left_bracket, alt, nothing},
    {"Space", PcKey::space, none, typed(' ')},
    {"Ctrl+Space is a space", PcKey::space, ctrl, code(ch(' '))},
    {"Enter", PcKey::enter, none, code(keys::enter)},
    {"Ctrl+Enter is 10", PcKey::enter, ctrl, code(ch(10))},
    {"Alt+Enter gives nothing", PcKey::enter, alt, nothing},
    {"keypad Enter is Enter", PcKey::keypad_enter, none, code(keys::enter)},
    {"Backspace", PcKey::backspace, none, code(keys::backspace)},
    {"Ctrl+Backspace is 127", PcKey::backspace, ctrl, code(ch(127))},
    {"Tab", PcKey::tab, none, code(keys::tab)},
    {"Shift+Tab is extended 15", PcKey::tab, shift, code(ext(15))},
    {"Ctrl+Tab gives nothing", PcKey::tab, ctrl, nothing},
    {"Esc", PcKey::esc, none, code(keys::esc)},
    {"Ctrl+Esc is Esc", PcKey::esc, ctrl, code(keys::esc)},
    {"Alt+Esc gives nothing", PcKey::esc, alt, nothing},
    // Function keys in their four columns; F10 ends the run under any shift.
    {"F1", PcKey::f1, none, code(keys::f1)},
    {"Shift+F1", PcKey::f1, shift, code(ext(84))},
    {"Ctrl+F2", PcKey::f2, ctrl, code(ext(95))},
    {"Alt+F3", PcKey::f3, alt, code(ext(106))},
    {"Alt+F9", PcKey::f9, alt, code(ext(112))},
    {"F10 ends the run", PcKey::f10, none, ends_run},
    {"Shift+F10 ends the run", PcKey::f10, shift, ends_run},
    {"F11 gives nothing", PcKey::f11, none, nothing},
    {"F12 gives nothing", PcKey::f12, none, nothing},
    // The keypad: digits when Num Lock or Shift (not both) is on, else the cursor keys.
    {"keypad 7", PcKey::keypad7, none, code(ext(scan::home))},
    {"keypad 7, Num Lock", PcKey::keypad7, num, code(ch('7'))},
    {"Shift+keypad 7", PcKey::keypad7, shift, code(ch('7'))},
    {"Shift+keypad 7, Num Lock", PcKey::keypad7, shift | num, code(ext(scan::home))},
    {"keypad 0 is Ins", PcKey::keypad0, none, code(keys::ins)},
    {"keypad . is Del", PcKey::keypad_period, none, code(keys::del)},
    {"keypad ., Num Lock", PcKey::keypad_period, num, code(ch('.'))},
    {"keypad 5 gives nothing", PcKey::keypad5, none, nothing},
    {"keypad 5, Num Lock", PcKey::keypad5, num, code(ch('5'))},
    {"Ctrl+keypad 4 is Ctrl+Left", PcKey::keypad4, ctrl, code(ext(115))},
    {"Ctrl+keypad 4, Num Lock, is Ctrl+Left too", PcKey::keypad4, ctrl | num, code(ext(115))},
    {"Ctrl+keypad 8 gives nothing", PcKey::keypad8, ctrl, nothing},
    {"keypad *", PcKey::keypad_star, none, code(ch('*'))},
    {"keypad -", PcKey::keypad_minus, num, code(ch('-'))},
    {"keypad /", PcKey::keypad_slash, shift, code(ch('/'))},
    // The grey cursor keys are the keypad's, whatever Num Lock says.
    {"Left", PcKey::left, num, code(keys::left)},
    {"Shift+Left", PcKey::left, shift, code(keys::left)},
    {"Ctrl+Left", PcKey::left, ctrl, code(ext(115))},
    {"Ctrl+Home", PcKey::home, ctrl, code(ext(119))},
    {"Ctrl+PgUp", PcKey::page_up, ctrl, code(ext(132))},
    {"Ctrl+Up gives nothing", PcKey::up, ctrl, nothing},
    {"Alt+Left gives nothing", PcKey::left, alt, nothing},
    {"Ins", PcKey::insert, none, code(keys::ins)},
    {"Del", PcKey::del, shift, code(keys::del)},
    // Break, PrtSc and the pause.
    {"Ctrl+Pause is Ctrl+Break, 3", PcKey::pause, ctrl, code(keys::ctrl_c)},
    {"Ctrl+Scroll Lock is Ctrl+Break", PcKey::scroll_lock, ctrl, code(keys::ctrl_c)},
    {"Scroll Lock alone gives nothing", PcKey::scroll_lock, none, nothing},
    {"Pause alone is the pause", PcKey::pause, none, code(keys::pause)},
    {"Shift+Pause is the pause", PcKey::pause, shift, code(keys::pause)},
    {"Ctrl+Num Lock is the pause", PcKey::num_lock, ctrl, code(keys::pause)},
    {"Num Lock alone gives nothing", PcKey::num_lock, none, nothing},
    {"Ctrl+PrtSc is extended 114", PcKey::print_screen, ctrl, code(keys::ctrl_prtsc)},
    {"PrtSc alone gives nothing", PcKey::print_screen, none, nothing},
    {"Ctrl+P is 16", PcKey::p, ctrl, code(ch(16))},
    // A shift key alone gives nothing.
    {"Shift alone", PcKey::left_shift, none, nothing},
    {"the 102nd key", PcKey::intl_backslash, none, typed('\\')},
};

// No name generator is given, so the tests are numbered by their place in the table; a row put in
// the middle renumbers those after it, which matters to saved test filters.
INSTANTIATE_TEST_SUITE_P(Codes, BiosTable, ::testing::ValuesIn(bios_cases));

// The third argument is the Latin letter the layout has on the key, or 0 for none. With 's' the
// key marked ";" gives 19, as s is the 19th letter, though without it Ctrl+; gives nothing.
TEST(BiosTable, CtrlTakesTheLetterTheLayoutPutsOnTheKey) {
  // Dvorak puts S where the PC has ";"; a Cyrillic layout has no Latin letter there.
  EXPECT_EQ(bios_keystroke(PcKey::semicolon, state_of(ctrl), 's').code, ch(19));
  // With 0 the key's own PC letter is used instead, so Ctrl+C still gives 3 under a layout without
  // Latin letters.
  EXPECT_EQ(bios_keystroke(PcKey::c, state_of(ctrl), 0).code, keys::ctrl_c);
  EXPECT_EQ(bios_keystroke(PcKey::q, state_of(alt), 'a').code, ext(16)) << "Alt stays with the key's place";
  // 94 is F1's place in the Ctrl column; had the letter counted, the result would have been 1.
  EXPECT_EQ(bios_keystroke(PcKey::f1, state_of(ctrl), 'a').code, ext(94)) << "only the typing keys have a letter";
}

// The way back from a character to the key and shift that type it. A capital needs the same key as
// its small letter, with shift set, and a character no typing key gives comes back as PcKey::none.
TEST(BiosTable, TypingKeysOfTheCharacters) {
  EXPECT_EQ(typing_key_of('a').key, PcKey::a);
  EXPECT_FALSE(typing_key_of('a').shift);
  EXPECT_EQ(typing_key_of('Q').key, PcKey::q);
  EXPECT_TRUE(typing_key_of('Q').shift);
  EXPECT_EQ(typing_key_of('_').key, PcKey::minus);
  EXPECT_EQ(typing_key_of(' ').key, PcKey::space);
  EXPECT_EQ(typing_key_of('\r').key, PcKey::none) << "Enter is no typing key";
}

// A run of key events: each is a key pressed (+) or let go (-).
struct Step {
  PcKey key;
  bool pressed;
};

// Keystrokes with an empty code are dropped, so a press that gives nothing leaves no trace in the
// result, and neither would one that merely ends the run. The keyboard is taken by reference: keys
// still held at the end stay held for the next call.
std::vector<KeyCode> run(PcKeyboard& pc, const std::vector<Step>& steps) {
  std::vector<KeyCode> out;
  for (const auto& step : steps) {
    const KeyStroke s = pc.key_event(KeyEvent{step.key, step.pressed});
    if (!s.code.empty()) out.push_back(s.code);
  }
  return out;
}

TEST(PcKeyboard, AltWithKeypadDigitsComposesACodeGivenWhenAltIsLetGo) {
  PcKeyboard pc;
  const std::vector<KeyCode> got = run(pc, {{PcKey::left_alt, true},
                                            {PcKey::keypad1, true},
                                            {PcKey::keypad1, false},
                                            {PcKey::keypad4, true},
                                            {PcKey::keypad4, false},
                                            {PcKey::keypad3, true},
                                            {PcKey::keypad3, false},
                                            {PcKey::left_alt, false}});
  // The digits add up in decimal, 1, 14, 143, and 143 is 0x8F. Comparing the whole list also shows
  // that the digit presses gave no code of their own.
  EXPECT_EQ(got, std::vector<KeyCode>{ch('\x8F')}) << "143, code page 866's П";

  // Runs on the same keyboard, so it also shows that the 143 was not kept for the next release of
  // Alt.
  EXPECT_EQ(run(pc, {{PcKey::right_alt, true}, {PcKey::right_alt, false}}), std::vector<KeyCode>{})
      << "Alt alone composes nothing";
  EXPECT_EQ(run(pc, {{PcKey::left_alt, true}, {PcKey::keypad0, true}, {PcKey::left_alt, false}}),
            std::vector<KeyCode>{})
      << "a code of 0 gives nothing";
  // Q gives its own Alt code and drops the 6, so the release gives 5 and not 65. The 5 counts
  // although its key is still down when Alt goes up.
  EXPECT_EQ(run(pc, {{PcKey::left_alt, true},
                     {PcKey::keypad6, true},
                     {PcKey::q, true},
                     {PcKey::keypad5, true},
                     {PcKey::left_alt, false}}),
            (std::vector<KeyCode>{ext(16), ch('\x05')}))
      << "another key starts the code afresh";
}

TEST(PcKeyboard, ShiftKeysAndLocksFollowTheirPressesAndReleases) {
  PcKeyboard pc;
  run(pc, {{PcKey::left_ctrl, true}, {PcKey::left_shift, true}, {PcKey::right_shift, true}});
  EXPECT_EQ(pc.shift_state(), (ShiftState{true, true, true}));
  EXPECT_FALSE(pc.layout_types());
  // Left Shift is still down, so the middle value alone stays true; letting go of one Shift must
  // not clear the other.
  run(pc, {{PcKey::right_shift, false}, {PcKey::left_ctrl, false}});
  EXPECT_EQ(pc.shift_state(), (ShiftState{false, true, false}));

  // The press switches the lock and the release leaves it alone; if both switched it, the lock
  // would be off again here. Shift is let go first because with Num Lock on it would turn keypad 7
  // back into Home.
  run(pc, {{PcKey::left_shift, false}, {PcKey::num_lock, true}, {PcKey::num_lock, false}});
  EXPECT_TRUE(pc.state().num_lock);
  EXPECT_EQ(run(pc, {{PcKey::keypad7, true}}), std::vector<KeyCode>{ch('7')});
  EXPECT_EQ(run(pc, {{PcKey::left_ctrl, true}, {PcKey::num_lock, true}, {PcKey::left_ctrl, false}}),
            std::vector<KeyCode>{keys::pause});
  EXPECT_TRUE(pc.state().num_lock) << "Ctrl+Num Lock is the pause and leaves the lock";

  run(pc, {{PcKey::caps_lock, true}, {PcKey::caps_lock, false}});
  EXPECT_TRUE(pc.state().caps_lock);
  // An event built from a key alone counts as a press. Caps Lock is on and no Shift is held, hence
  // the capital, and comparing whole keystrokes checks the typed flag too.
  EXPECT_EQ(pc.key_event(KeyEvent{PcKey::a}), typed('A'));

  EXPECT_FALSE(pc.state().insert);
  run(pc, {{PcKey::insert, true}});
  EXPECT_TRUE(pc.state().insert) << "Ins switches the BIOS's insert state";

  // Sets the locks outright, without a key event; the same keypad 7 press that gave '7' above now
  // gives Home.
  pc.set_num_lock(false);
  pc.set_caps_lock(false);
  EXPECT_EQ(run(pc, {{PcKey::keypad7, true}}), std::vector<KeyCode>{ext(scan::home)}) << "the host's Num Lock";

  // Neither key gets a release event, as when the keyboard loses the focus with keys down;
  // release_all has to clear them, or later letters would come out as Ctrl or Alt codes.
  run(pc, {{PcKey::left_ctrl, true}, {PcKey::right_alt, true}});
  pc.release_all();
  EXPECT_EQ(pc.shift_state(), ShiftState{});
  EXPECT_TRUE(pc.layout_types());
}

TEST(PcKeyboard, TheHostSaysWhichShiftKeysAreHeldAndWhenItsLayoutIsAtAltGr) {
  PcKeyboard pc;
  KeyEvent e{PcKey::s};
  e.host_ctrl = true;
  EXPECT_EQ(pc.key_event(e).code, keys::ctrl_s) << "Ctrl pressed before the keyboard had the focus";
  // The host's flag serves that one event and is not stored, so no release is needed to undo it.
  EXPECT_EQ(pc.shift_state(), ShiftState{}) << "its own press was not seen";

  // AltGr arriving as Ctrl and Alt together. By the table that pair makes Q extended 16, so
  // alt_graph has to outrank both flags for the character to be typed.
  KeyEvent altgr{PcKey::q};
  altgr.alt_graph = true;
  altgr.host_ctrl = altgr.host_alt = true;
  EXPECT_EQ(pc.key_event(altgr), typed('q')) << "AltGr types the layout's character";
}

}  // namespace
}  // namespace zeft::platform
