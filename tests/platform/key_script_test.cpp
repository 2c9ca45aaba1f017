/*
 * Parses a textual key notation into key codes and plays it to a program through a scripted
 * keyboard. The first tests check the parser alone, comparing the key items of a parsed script;
 * the later ones type a script into a ScriptKeyboard and take its items out by polling, waiting or
 * asking for the shift state. The last one shows that polls also move the headless machine's
 * clock.
 */
#include "platform/headless/key_script.h"

#include <gtest/gtest.h>

#include "platform/headless/headless_machine.h"
#include "platform/headless/script_keyboard.h"

namespace zeft::platform {
namespace {

// Keeps the key items in order and drops the other kinds, so scripts can be compared by their keys
// alone.
std::vector<KeyCode> keys_of(const KeyScript& s) {
  std::vector<KeyCode> out;
  for (const auto& item : s.items) {
    if (item.kind == ScriptItem::Kind::key) out.push_back(item.key);
  }
  return out;
}

TEST(KeyScript, ParsesTheNotation) {
  // Different spellings can give one key: <0x41> is 65, so "A", and <ext:114> equals <Ctrl+PrtSc>.
  // Я becomes the single code 0x9F, and the line break adds no key.
  const KeyScript s = parse_key_script("dIr<Enter><F9><Esc><Ctrl+C><Left><KP0><KP.><0x41><ext:114><lt>Я\n<Ctrl+PrtSc>");
  ASSERT_TRUE(s.ok()) << s.error;
  const std::vector<KeyCode> want = {"d", "I", "r", keys::enter,      keys::f9, keys::esc, keys::ctrl_c,    keys::left,
                                     "0", ".", "A", keys::ctrl_prtsc, "<",      "\x9F",    keys::ctrl_prtsc};
  EXPECT_EQ(keys_of(s), want);
}

TEST(KeyScript, RefusesWhatItCannotType) {
  for (const char* bad : {"<Nope>", "<F11x>", "<0x100>", "abc<Enter", "ü", "<hold:alt>"}) {
    EXPECT_FALSE(parse_key_script(bad).ok()) << bad;
  }
}

TEST(KeyScript, NamesRoundTrip) {
  for (const KeyCode& key :
       {keys::enter, keys::f1, keys::f10, keys::ins, keys::ctrl_c, KeyCode("<"), KeyCode("\x80"), extended_key(3)}) {
    const KeyScript s = parse_key_script(key_script_name(key));
    ASSERT_TRUE(s.ok()) << key_script_name(key);
    ASSERT_EQ(keys_of(s).size(), 1u);
    EXPECT_EQ(keys_of(s)[0], key) << key_script_name(key);
  }
}

TEST(ScriptKeyboard, KeysArriveWhenTheProgramWaits) {
  ScriptKeyboard kb;
  kb.type("<ahead>x</ahead>ab<wait>c");
  EXPECT_EQ(kb.poll(), "x");  // typed ahead: already waiting
  EXPECT_EQ(kb.poll(), "");   // the rest is typed only once the program waits
  EXPECT_EQ(kb.wait_key(), "a");
  // The count is both input and output: a key that arrives costs one poll (100 to 99), while a
  // pause that runs out leaves 0.
  long polls = 100;
  EXPECT_EQ(kb.wait_key_for(polls), "b");
  EXPECT_EQ(polls, 99);
  EXPECT_EQ(kb.wait_key_for(polls), "");  // <wait>: the pause runs out
  EXPECT_EQ(polls, 0);
  EXPECT_EQ(kb.wait_key(), "c");
  EXPECT_THROW(kb.wait_key(), ScriptEnded);
}

TEST(ScriptKeyboard, ShiftHoldAndHangup) {
  ScriptKeyboard kb;
  kb.type("<hold:Ctrl+LShift+RShift><release>z<hangup>");
  // Each query takes one step of the script, so the first sees the hold and the second the
  // release.
  EXPECT_EQ(kb.shift_state(), (ShiftState{true, true, true}));
  EXPECT_EQ(kb.shift_state(), ShiftState{});
  EXPECT_EQ(kb.wait_key(), "z");
  EXPECT_THROW(kb.wait_key(), EndRequest);
}

TEST(ScriptKeyboard, AnEndlessPauseLoopStopsOnceTheScriptIsDone) {
  ScriptKeyboard kb;
  int pauses = 0;
  EXPECT_THROW(
      for (;;) {
        // A fresh count for each pass, since the call uses it up. A pause with no script left is
        // tolerated more than ten times before ScriptEnded breaks the loop.
        long polls = 500;
        kb.wait_key_for(polls);
        ++pauses;
      },
      ScriptEnded);
  EXPECT_GT(pauses, 10);
}

TEST(HeadlessMachine, TheClockAdvancesWithThePolls) {
  HeadlessMachine hm;
  const DateTime before = hm.clock().now();
  hm.keyboard().type("<wait>");
  // 7500 polls make 3750 ms, so one poll is worth half a millisecond.
  long polls = 7500;  // 3.75 s
  hm.keyboard().wait_key_for(polls);
  const DateTime after = hm.clock().now();
  EXPECT_EQ(to_local_ms(after) - to_local_ms(before), 3750);
}

}  // namespace
}  // namespace zeft::platform
