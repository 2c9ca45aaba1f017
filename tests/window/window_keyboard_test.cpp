/*
 * Feeds made-up SDL events to WindowKeyboard and checks the key codes, shift states and end
 * requests that come out. Small builders put together the event sequences a desktop would send,
 * push() queues them, and the keyboard takes them in when it is polled, waited on or asked for its
 * shift state. Tables of cases drive most of the tests, each with a fresh keyboard, so that no
 * held key or waiting code passes from one case to the next. The last tests cover the type-ahead
 * limit and how waits spend their count of polls.
 */
#include "platform/window/window_keyboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <cctype>

#include "platform/key_code.h"
#include "sdl_events.h"

namespace zeft::platform {
namespace {

using Hands = std::vector<Hand>;

// A key struck alone: down and up.
Hands strike(SDL_Scancode code, Uint16 mod = KMOD_NONE) { return {down(code, mod), up(code, mod)}; }

// A key struck while `modifier` is held, as the desktop reports it: the modifier's own press and
// release around the key, whose events carry the modifier bit.
Hands with(SDL_Scancode modifier, Uint16 mod_bit, Hands inner) {
  Hands h{down(modifier, mod_bit)};
  for (auto& e : inner) {
    // The bit is added to those already there: Shift+keypad 0 with Num Lock on carries both
    // KMOD_LSHIFT and KMOD_NUM, and the keyboard needs both to choose Ins over the digit.
    e.mod = static_cast<Uint16>(e.mod | mod_bit);
    h.push_back(e);
  }
  // The release carries no modifier bit, since by then the key is no longer held.
  h.push_back(up(modifier));
  return h;
}

// A printable key as the desktop delivers it: the press, the typed text, the release.
Hands type(SDL_Scancode code, std::string utf8, Uint16 mod = KMOD_NONE) {
  // The text comes as an event of its own, so a case can show that the keyboard takes a character
  // from the text and not from the press, or drops the text under Ctrl or Alt.
  return {down(code, mod), text(std::move(utf8)), up(code, mod)};
}

// Plays the parts one after another. The result is again a Hands, so it can go inside with() to
// strike several keys under one held modifier.
Hands join(std::initializer_list<Hands> parts) {
  Hands all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// Turns codes into readable names, so that a failed comparison prints keys rather than raw bytes.
std::string names(const std::vector<KeyCode>& keys) {
  std::string out;
  for (const auto& k : keys) out += describe_key(k);
  return out;
}

// An empty `want` means that the hands must give no key at all.
struct KeyCase {
  const char* name;
  Hands hands;
  std::vector<KeyCode> want;
};

// SdlTest is already a gtest Test, so the parameter comes from WithParamInterface; TestWithParam
// would bring in a second Test base.
class KeyCodes : public SdlTest, public ::testing::WithParamInterface<KeyCase> {};

// All the events are queued before the first poll, and polling goes on until an empty code says
// that nothing waits. The whole list is compared, so an extra key fails a case just as a missing
// or misplaced one does.
TEST_P(KeyCodes, ReachTheProgramAsThePcGivesThem) {
  const auto& c = GetParam();
  WindowKeyboard keyboard;
  push(c.hands);
  std::vector<KeyCode> got;
  for (KeyCode k = keyboard.poll(); !k.empty(); k = keyboard.poll()) got.push_back(k);
  EXPECT_EQ(names(got), names(c.want)) << c.name;
}

constexpr Uint16 num = KMOD_NUM;

// Extended codes follow the PC's runs of ten: F1 to F10 are 84 to 93 under Shift, 94 to 103 under
// Ctrl and 104 to 113 under Alt. Ctrl+F2 is therefore 94 + 1 = 95 and Alt+F3 is 104 + 2 = 106.
// Cases built with strike() send no text, so their codes must come from the press itself; those
// built with type() also show whether the text is used or dropped. Ctrl+S, for one, must give a
// single code although an "s" follows it.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyCodes,
    ::testing::Values(
        // Function keys, alone and under Shift, Ctrl and Alt.
        KeyCase{"F1", strike(SDL_SCANCODE_F1), {keys::f1}}, KeyCase{"F5", strike(SDL_SCANCODE_F5), {keys::f5}},
        KeyCase{"F6", strike(SDL_SCANCODE_F6), {keys::f6}}, KeyCase{"F7", strike(SDL_SCANCODE_F7), {keys::f7}},
        KeyCase{"F9", strike(SDL_SCANCODE_F9), {keys::f9}},
        KeyCase{"Shift+F1", with(SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, strike(SDL_SCANCODE_F1)), {extended_key(84)}},
        KeyCase{"Ctrl+F2", with(SDL_SCANCODE_LCTRL, KMOD_LCTRL, strike(SDL_SCANCODE_F2)), {extended_key(95)}},
        KeyCase{"Alt+F3", with(SDL_SCANCODE_LALT, KMOD_LALT, strike(SDL_SCANCODE_F3)), {extended_key(106)}},
        // The cursor keys, Ins and Del.
        KeyCase{"arrows",
                join({strike(SDL_SCANCODE_LEFT), strike(SDL_SCANCODE_RIGHT), strike(SDL_SCANCODE_UP),
                      strike(SDL_SCANCODE_DOWN)}),
                {keys::left, keys::right, keys::up, keys::down}},
        KeyCase{
            "Ins and Del", join({strike(SDL_SCANCODE_INSERT), strike(SDL_SCANCODE_DELETE)}), {keys::ins, keys::del}},
        KeyCase{"Home End PgUp PgDn",
                join({strike(SDL_SCANCODE_HOME), strike(SDL_SCANCODE_END), strike(SDL_SCANCODE_PAGEUP),
                      strike(SDL_SCANCODE_PAGEDOWN)}),
                {extended_key(71), extended_key(79), extended_key(73), extended_key(81)}},
        KeyCase{"Ctrl+Left", with(SDL_SCANCODE_RCTRL, KMOD_RCTRL, strike(SDL_SCANCODE_LEFT)), {extended_key(115)}},
        // The keypad follows Num Lock; Shift turns it the other way while held.
        KeyCase{"keypad 0, Num Lock on", type(SDL_SCANCODE_KP_0, "0", num), {ordinary_key('0')}},
        KeyCase{"keypad point, Num Lock on", type(SDL_SCANCODE_KP_PERIOD, ".", num), {ordinary_key('.')}},
        KeyCase{"keypad 0, Num Lock off", strike(SDL_SCANCODE_KP_0), {keys::ins}},
        KeyCase{"keypad point, Num Lock off", strike(SDL_SCANCODE_KP_PERIOD), {keys::del}},
        KeyCase{"keypad 4 and 6, Num Lock off",
                join({strike(SDL_SCANCODE_KP_4), strike(SDL_SCANCODE_KP_6)}),
                {keys::left, keys::right}},
        KeyCase{"keypad 5, Num Lock off, gives nothing", strike(SDL_SCANCODE_KP_5), {}},
        KeyCase{"Shift+keypad 0, Num Lock on",
                with(SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, strike(SDL_SCANCODE_KP_0, num)),
                {keys::ins}},
        KeyCase{"Shift+keypad 0, Num Lock off",
                with(SDL_SCANCODE_RSHIFT, KMOD_RSHIFT, type(SDL_SCANCODE_KP_0, "0")),
                {ordinary_key('0')}},
        KeyCase{"keypad Enter", strike(SDL_SCANCODE_KP_ENTER, num), {keys::enter}},
        // Ctrl+Break and Ctrl+C are both 3 and stop nothing; Ctrl+PrtSc is extended 114.
        KeyCase{"Ctrl+Break", with(SDL_SCANCODE_LCTRL, KMOD_LCTRL, strike(SDL_SCANCODE_PAUSE)), {keys::ctrl_c}},
        KeyCase{"Ctrl+Scroll Lock is Break too",
                with(SDL_SCANCODE_RCTRL, KMOD_RCTRL, strike(SDL_SCANCODE_SCROLLLOCK)),
                {keys::ctrl_c}},
        // Ctrl+S and Ctrl+Num Lock hold DOS's output up; Pause alone is Ctrl+Num Lock of later keyboards.
        KeyCase{"Pause alone is the pause", strike(SDL_SCANCODE_PAUSE), {keys::pause}},
        KeyCase{
            "Ctrl+Num Lock", with(SDL_SCANCODE_LCTRL, KMOD_LCTRL, strike(SDL_SCANCODE_NUMLOCKCLEAR)), {keys::pause}},
        KeyCase{"Num Lock alone", strike(SDL_SCANCODE_NUMLOCKCLEAR), {}},
        KeyCase{"Ctrl+S", with(SDL_SCANCODE_LCTRL, KMOD_LCTRL, type(SDL_SCANCODE_S, "s")), {keys::ctrl_s}},
        KeyCase{"Ctrl+C, its text dropped",
                with(SDL_SCANCODE_LCTRL, KMOD_LCTRL, type(SDL_SCANCODE_C, "c")),
                {keys::ctrl_c}},
        KeyCase{
            "Ctrl+PrtSc", with(SDL_SCANCODE_LCTRL, KMOD_LCTRL, strike(SDL_SCANCODE_PRINTSCREEN)), {keys::ctrl_prtsc}},
        KeyCase{"PrtSc alone", strike(SDL_SCANCODE_PRINTSCREEN), {}},
        KeyCase{"Ctrl+P is not Ctrl+PrtSc",
                with(SDL_SCANCODE_LCTRL, KMOD_LCTRL, strike(SDL_SCANCODE_P)),
                {ordinary_key(16)}},
        // Ctrl+letters 1-26, by the Latin letter or, under another layout, by the key's place.
        KeyCase{"Ctrl+A and Ctrl+Z",
                with(SDL_SCANCODE_LCTRL, KMOD_LCTRL, join({strike(SDL_SCANCODE_A), strike(SDL_SCANCODE_Z)})),
                {ordinary_key(1), ordinary_key(26)}},
        KeyCase{"Ctrl+C on a Russian layout",
                with(SDL_SCANCODE_LCTRL, KMOD_LCTRL, Hands{down(SDL_SCANCODE_C, KMOD_NONE, 0x441)}),
                {keys::ctrl_c}},
        KeyCase{"Ctrl+[ is Esc", with(SDL_SCANCODE_LCTRL, KMOD_LCTRL, strike(SDL_SCANCODE_LEFTBRACKET)), {keys::esc}},
        // The ordinary control keys.
        KeyCase{"Enter", strike(SDL_SCANCODE_RETURN), {keys::enter}},
        KeyCase{"Backspace", strike(SDL_SCANCODE_BACKSPACE), {keys::backspace}},
        KeyCase{"Esc", strike(SDL_SCANCODE_ESCAPE), {keys::esc}}, KeyCase{"Tab", strike(SDL_SCANCODE_TAB), {keys::tab}},
        KeyCase{"Shift+Tab", with(SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, strike(SDL_SCANCODE_TAB)), {extended_key(15)}},
        KeyCase{"Ctrl+Enter", with(SDL_SCANCODE_LCTRL, KMOD_LCTRL, strike(SDL_SCANCODE_RETURN)), {ordinary_key(10)}},
        // Typed text, into code page 866.
        KeyCase{"a letter", type(SDL_SCANCODE_A, "a"), {ordinary_key('a')}},
        KeyCase{"a capital under Shift",
                with(SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, type(SDL_SCANCODE_Q, "Q")),
                {ordinary_key('Q')}},
        KeyCase{"a blank", type(SDL_SCANCODE_SPACE, " "), {ordinary_key(' ')}},
        KeyCase{"Cyrillic",
                join({type(SDL_SCANCODE_SEMICOLON, "ж"), type(SDL_SCANCODE_P, "З")}),
                {ordinary_key('\xA6'), ordinary_key('\x87')}},
        KeyCase{"yo and the number sign", Hands{text("ё"), text("№")}, {ordinary_key('\xF1'), ordinary_key('\xFC')}},
        KeyCase{"several characters in one text",
                Hands{text("ДОС")},
                {ordinary_key('\x84'), ordinary_key('\x8E'), ordinary_key('\x91')}},
        KeyCase{"a character the code page lacks", Hands{text("€")}, {}},
        KeyCase{"a key press alone types nothing", Hands{down(SDL_SCANCODE_A), up(SDL_SCANCODE_A)}, {}},
        // Alt with letters and digits gives the PC's extended codes, not the characters.
        KeyCase{"Alt+Q", with(SDL_SCANCODE_LALT, KMOD_LALT, type(SDL_SCANCODE_Q, "q")), {extended_key(16)}},
        // Alt+digits stand for the function keys, as in the terminal.
        KeyCase{"Alt+1 and Alt+9",
                with(SDL_SCANCODE_LALT, KMOD_LALT, join({type(SDL_SCANCODE_1, "1"), type(SDL_SCANCODE_9, "9")})),
                {keys::f1, keys::f9}},
        KeyCase{"AltGr types its character",
                with(SDL_SCANCODE_RALT, KMOD_RALT, type(SDL_SCANCODE_E, "е")),
                {ordinary_key('\xA5')}},
        // Keys repeat while held, as the PC's typematic does.
        KeyCase{"held arrow repeats",
                Hands{down(SDL_SCANCODE_RIGHT), down(SDL_SCANCODE_RIGHT), up(SDL_SCANCODE_RIGHT)},
                {keys::right, keys::right}}),
    [](const ::testing::TestParamInfo<KeyCase>& test) {
      // gtest takes only letters, digits and underscores in a test's name, so "Ctrl+F2" becomes
      // "Ctrl_F2". Names must stay distinct after this change: two that differ only in punctuation
      // would clash. The cast matters because isalnum is undefined for negative char values.
      std::string n;
      for (const char* p = test.param.name; *p; ++p) {
        n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      }
      return n;
    });

// The three flags of `want` stand in the order right shift, left shift, ctrl, as the single-key
// cases below show; swapping the first two would turn the shifts round.
struct ShiftCase {
  const char* name;
  Hands hands;
  ShiftState want;
};

class ShiftKeys : public SdlTest, public ::testing::WithParamInterface<ShiftCase> {};

TEST_P(ShiftKeys, HeldDownAsTheirEventsLeftThem) {
  const auto& c = GetParam();
  WindowKeyboard keyboard;
  push(c.hands);
  // Nothing has been polled yet, so shift_state() must take in the queued events itself to give
  // the right answer.
  const ShiftState got = keyboard.shift_state();
  EXPECT_EQ(got.left_shift, c.want.left_shift) << c.name;
  EXPECT_EQ(got.right_shift, c.want.right_shift) << c.name;
  EXPECT_EQ(got.ctrl, c.want.ctrl) << c.name;
  EXPECT_TRUE(keyboard.poll().empty()) << c.name << ": shift keys type nothing";
}

// Left and right Shift are told apart, while either Ctrl sets the one flag. In the last case no
// key is released: losing the focus alone must clear all three, since releases made in another
// window would not arrive here.
INSTANTIATE_TEST_SUITE_P(
    States, ShiftKeys,
    ::testing::Values(ShiftCase{"none", {}, {false, false, false}},
                      ShiftCase{"left shift", {down(SDL_SCANCODE_LSHIFT)}, {false, true, false}},
                      ShiftCase{"right shift", {down(SDL_SCANCODE_RSHIFT)}, {true, false, false}},
                      ShiftCase{"either ctrl", {down(SDL_SCANCODE_RCTRL)}, {false, false, true}},
                      ShiftCase{"ctrl and both shifts",
                                {down(SDL_SCANCODE_LCTRL), down(SDL_SCANCODE_LSHIFT), down(SDL_SCANCODE_RSHIFT)},
                                {true, true, true}},
                      ShiftCase{"one shift let go",
                                {down(SDL_SCANCODE_LCTRL), down(SDL_SCANCODE_LSHIFT), down(SDL_SCANCODE_RSHIFT),
                                 up(SDL_SCANCODE_RSHIFT)},
                                {false, true, true}},
                      ShiftCase{"the window lost the keyboard",
                                {down(SDL_SCANCODE_LCTRL), down(SDL_SCANCODE_LSHIFT), focus_lost()},
                                {false, false, false}}));

// Each case is one way for the learner to end the program, by key or by window.
struct EndCase {
  const char* name;
  Hands hands;
};

class EndOfRun : public SdlTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndOfRun, EveryPollAndWaitThrowsFromThenOn) {
  const auto& c = GetParam();
  WindowKeyboard keyboard;
  // An ordinary key goes in ahead of the request. The first poll must still throw rather than
  // return "a", so a request to end overtakes keys already typed.
  push(type(SDL_SCANCODE_A, "a"));
  push(c.hands);
  EXPECT_THROW(keyboard.poll(), EndRequest) << c.name;
  EXPECT_TRUE(keyboard.end_requested());
  // The request was taken from the queue by the first poll, so these later calls can throw only
  // because the keyboard remembers it.
  EXPECT_THROW(keyboard.wait_key(), EndRequest) << c.name;
  long polls = 10;
  EXPECT_THROW(keyboard.wait_key_for(polls), EndRequest) << c.name;
  EXPECT_THROW(keyboard.shift_state(), EndRequest) << c.name;
}

// Alt+0 belongs here because Alt+digits stand for function keys, with 0 for F10. Alt+F4 ends the
// run too, although its neighbour Alt+F3 gives an ordinary extended code.
INSTANTIATE_TEST_SUITE_P(
    Ways, EndOfRun,
    ::testing::Values(EndCase{"F10", strike(SDL_SCANCODE_F10)},
                      EndCase{"Shift+F10", with(SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, strike(SDL_SCANCODE_F10))},
                      EndCase{"Alt+F4", with(SDL_SCANCODE_LALT, KMOD_LALT, strike(SDL_SCANCODE_F4))},
                      EndCase{"Alt+0", with(SDL_SCANCODE_LALT, KMOD_LALT, strike(SDL_SCANCODE_0))},
                      EndCase{"window closed", {window_closed()}}, EndCase{"quit", {quit()}}));

// Seventy digits go in and the first poll finds them all queued, so the last six find the buffer
// full and are dropped. A digit's code is one byte, which lets the length of `got` count keys. The
// first twelve digits run past one cycle of ten, showing that the oldest keys were kept, in order.
TEST_F(SdlTest, TypeAheadHoldsSixtyFourKeysInOrder) {
  WindowKeyboard keyboard;
  for (int i = 0; i < 70; ++i) push(text(std::string(1, static_cast<char>('0' + i % 10))));
  std::string got;
  for (KeyCode k = keyboard.poll(); !k.empty(); k = keyboard.poll()) got += k;
  ASSERT_EQ(got.size(), WindowKeyboard::type_ahead_limit);
  EXPECT_EQ(got.substr(0, 12), "012345678901");
}

TEST_F(SdlTest, WaitsTakeTheWaitingKeyOrRunOut) {
  WindowKeyboard keyboard;
  push(type(SDL_SCANCODE_B, "b"));
  EXPECT_EQ(keyboard.wait_key(), "b");

  // `polls` is both the allowance and the result: the wait takes from it what it used and leaves
  // the rest to the caller.
  long polls = 10;
  push(strike(SDL_SCANCODE_F8));
  EXPECT_EQ(keyboard.wait_key_for(polls), keys::f8);
  EXPECT_GE(polls, 0);
  EXPECT_LT(polls, 10) << "the poll that found the key counts";

  polls = 4;  // 2 ms
  // With no key to come, the wait gives an empty code and must use up the whole count, not stop
  // short or go below zero.
  EXPECT_EQ(keyboard.wait_key_for(polls), "");
  EXPECT_EQ(polls, 0);

  polls = 0;
  push(type(SDL_SCANCODE_C, "c"));
  EXPECT_EQ(keyboard.wait_key_for(polls), "") << "a spent count takes no key";
  // The key refused by the spent count is still waiting, so a zero count loses nothing.
  EXPECT_EQ(keyboard.poll(), "c");
}

}  // namespace
}  // namespace zeft::platform
