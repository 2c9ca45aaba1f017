/*
 * Checks how terminal bytes become PC key codes, and how a type-ahead buffer takes a flood of such
 * keys. Most of the expectations stand in one table, and each row is decoded twice, in one piece
 * and byte by byte, with both results compared as text. The separate tests cover what a table row
 * cannot show: the pending state between feeds, a one-byte character set, the agreement with the
 * PC keyboard's own codes, and random noise. A decoder carries state from one feed to the next, so
 * a test that ends its input must call flush to get the keys still held back.
 */
#include "platform/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <random>

#include <string>
#include <vector>

#include "platform/keyboard/pc_keyboard.h"
#include "platform/type_ahead.h"

namespace zeft::platform {
namespace {

// The flush stands for the pause after the last byte. Without it a lone Esc would give no key
// here, since the decoder holds it back as the possible start of a sequence.
std::vector<KeyCode> decode_whole(std::string_view bytes) {
  KeyDecoder decoder;
  std::vector<KeyCode> keys;
  decoder.feed(bytes, keys);
  decoder.flush(keys);
  return keys;
}

// A terminal may hand over a sequence in pieces: one byte at a time must give the same keys.
std::vector<KeyCode> decode_bytewise(std::string_view bytes) {
  KeyDecoder decoder;
  std::vector<KeyCode> keys;
  // The view points at the loop variable, so it holds only for this one call; the decoder has to
  // keep for itself whatever it still needs of the byte.
  for (char c : bytes) decoder.feed(std::string_view(&c, 1), keys);
  decoder.flush(keys);
  return keys;
}

// Keys are compared as their descriptions, so a failed check shows readable names instead of raw
// codes.
std::string names(const std::vector<KeyCode>& keys) {
  std::string out;
  for (const auto& key : keys) out += describe_key(key) + " ";
  return out;
}

// Two short forms for the table: ext makes the code of a key known by its scan code, chr that of
// an ordinary character. chr takes an unsigned char so that code page 866 bytes such as 0x86 can
// be written as they are.
KeyCode ext(std::uint8_t scan_code) { return extended_key(scan_code); }
KeyCode chr(unsigned char c) { return ordinary_key(static_cast<char>(c)); }

struct DecodeCase {
  const char* what;
  std::string bytes;
  std::vector<KeyCode> keys;
};

// GoogleTest finds this function by its name and argument type and prints the case's title with
// it, in place of a dump of the struct.
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.what; }

class KeyDecoding : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(KeyDecoding, GivesThePcKeyCodes) {
  const auto& c = GetParam();
  EXPECT_EQ(names(decode_whole(c.bytes)), names(c.keys)) << c.what << " (whole)";
  // When only this second check fails, the fault lies in what the decoder carries between feeds,
  // not in its reading of the sequence.
  EXPECT_EQ(names(decode_bytewise(c.bytes)), names(c.keys)) << c.what << " (byte by byte)";
}

// Many rows end in a plain "a": it proves that the sequence before it was swallowed whole and that
// the next key still arrives. For the X10 click, the space, # and ! after M belong to the report,
// and only the a is a key. Literals are split after a hex escape because such an escape takes in
// every hex digit that follows, so \xff and a written together would be one number. An octal
// escape stops after three digits, so \0331 is Esc and then 1. The NUL row builds its string by
// length, as a literal would end at the NUL.
const DecodeCase decode_cases[] = {
    // Function keys in the forms of the common terminals.
    {"xterm F1-F4 (SS3)", "\033OP\033OQ\033OR\033OS", {keys::f1, keys::f2, keys::f3, keys::f4}},
    {"xterm F5-F10",
     "\033[15~\033[17~\033[18~\033[19~\033[20~\033[21~",
     {keys::f5, keys::f6, keys::f7, keys::f8, keys::f9, keys::f10}},
    {"Linux console F1-F5", "\033[[A\033[[B\033[[C\033[[D\033[[E", {keys::f1, keys::f2, keys::f3, keys::f4, keys::f5}},
    {"vt220 and rxvt F1-F4", "\033[11~\033[12~\033[13~\033[14~", {keys::f1, keys::f2, keys::f3, keys::f4}},
    {"modified F1 and F5 count as plain", "\033[1;2P\033[15;5~", {keys::f1, keys::f5}},
    {"F11 and F12, which the PC's BIOS gives DOS no code for", "\033[23~\033[24~a", {chr('a')}},
    // Cursor and editing keys.
    {"arrows, normal mode", "\033[A\033[B\033[C\033[D", {keys::up, keys::down, keys::right, keys::left}},
    {"arrows, application mode", "\033OA\033OB\033OC\033OD", {keys::up, keys::down, keys::right, keys::left}},
    {"Ctrl+Left counts as Left", "\033[1;5D", {keys::left}},
    {"Ins, Del", "\033[2~\033[3~", {keys::ins, keys::del}},
    {"Home in four forms",
     "\033[H\033OH\033[1~\033[7~",
     {ext(scan::home), ext(scan::home), ext(scan::home), ext(scan::home)}},
    {"End in four forms",
     "\033[F\033OF\033[4~\033[8~",
     {ext(scan::end), ext(scan::end), ext(scan::end), ext(scan::end)}},
    {"PgUp, PgDn", "\033[5~\033[6~", {ext(scan::page_up), ext(scan::page_down)}},
    {"Shift+Tab", "\033[Z", {ext(15)}},
    // The keypad: Num Lock on sends digits as they are; in application mode the terminal sends
    // SS3 forms; with Num Lock off its Ins and Del are the editing keys.
    {"keypad 0 and . with Num Lock on", "0.", {chr('0'), chr('.')}},
    {"keypad in application mode", "\033Op\033On\033Oy\033OM", {chr('0'), chr('.'), chr('9'), keys::enter}},
    {"keypad Ins and Del with Num Lock off", "\033[2~\033[3~", {keys::ins, keys::del}},
    // Stand-ins.
    {"Alt+1 ... Alt+9, Alt+0 for F1 ... F10", "\0331\0335\0339\0330", {keys::f1, keys::f5, keys::f9, keys::f10}},
    {"Ctrl+P for Ctrl+PrtSc", "\x10", {keys::ctrl_prtsc}},
    {"Alt+letter as the PC's Alt codes", "\033x\033Q", {ext(45), ext(16)}},
    // Control keys are keys, never signals.
    {"Ctrl+C, Ctrl+Z, Ctrl+S, Ctrl+Q", "\x03\x1a\x13\x11", {keys::ctrl_c, chr(26), chr(19), chr(17)}},
    {"Enter, Tab, Backspace as DEL and as BS",
     "\r\t\x7f\x08",
     {keys::enter, keys::tab, keys::backspace, keys::backspace}},
    {"NUL is Ctrl+2", std::string(1, '\0'), {ext(3)}},
    // Esc.
    {"a lone Esc", "\033", {keys::esc}},
    {"two Esc", "\033\033", {keys::esc, keys::esc}},
    {"Esc and Enter typed ahead", "\033\r", {keys::esc, keys::enter}},
    {"Esc and then an arrow", "\033\033[D", {keys::esc, keys::left}},
    // Text.
    {"ASCII", "aZ ~", {chr('a'), chr('Z'), chr(' '), chr('~')}},
    {"Cyrillic", "Жыё", {chr(0x86), chr(0xEB), chr(0xF1)}},
    {"Alt with a Cyrillic letter gives the letter", "\033Ж", {chr(0x86)}},
    {"a character the code page lacks is dropped", "a€b", {chr('a'), chr('b')}},
    {"a pasted arrow picture does not become Esc", "←x", {chr('x')}},
    // Garbage does no harm and lets the next key through.
    {"a byte that starts no character",
     "\xff"
     "a",
     {chr('a')}},
    {"a lone continuation byte",
     "\x80"
     "a",
     {chr('a')}},
    {"a cut-off character",
     "\xd0"
     "a",
     {chr('a')}},
    {"a cut-off character at the end", "a\xd0", {chr('a')}},
    {"overlong forms",
     "\xc0\xaf\xe0\x80\xaf"
     "a",
     {chr('a')}},
    {"a surrogate",
     "\xed\xa0\x80"
     "a",
     {chr('a')}},
    {"an unknown sequence", "\033[99~a", {chr('a')}},
    {"a terminal's reply", "\033[?1;2ca", {chr('a')}},
    {"a sequence cut by Esc", "\033[1\033[D", {keys::left}},
    {"an endless sequence", "\033[" + std::string(100, '1') + "~a", {chr('a')}},
    // What the terminal sends that is no key is dropped whole, and the key after it comes through.
    {"an X10 mouse click", "\033[M #!a", {chr('a')}},
    {"an X10 mouse report of letters and high bytes",
     "\033[MaP\xff"
     "b",
     {chr('b')}},
    {"an SGR mouse press and release", "\033[<0;12;5M\033[<0;12;5ma", {chr('a')}},
    {"a urxvt mouse report", "\033[32;12;5Ma", {chr('a')}},
    {"an OSC colour reply ended by BEL", "\033]11;rgb:0000/0000/0000\aa", {chr('a')}},
    {"an OSC colour reply ended by ST", "\033]10;rgb:ffff/ffff/ffff\033\\a", {chr('a')}},
    {"a DCS reply", "\033P1$r0;1m\033\\a", {chr('a')}},
    {"an APC string", "\033_Gi=1;OK\033\\a", {chr('a')}},
    {"a cursor position report", "\033[24;80Ra", {chr('a')}},
    {"a cursor position report on the first row", "\033[1;40Ra", {chr('a')}},
    {"a modified F3 is still F3", "\033[1;2R\033[R", {keys::f3, keys::f3}},
    {"primary and secondary device attributes", "\033[?62;22c\033[>41;330;0ca", {chr('a')}},
    {"a device status and a mode report", "\033[0n\033[?1;2$ya", {chr('a')}},
    {"focus in and out", "\033[I\033[Oa", {chr('a')}},
    {"an Esc inside a string starts a key of its own", "\033]11;x\033[D", {keys::left}},
    {"Esc P alone is Alt+P", "\033P", {ext(25)}},
};

INSTANTIATE_TEST_SUITE_P(Table, KeyDecoding, ::testing::ValuesIn(decode_cases));

// The stand-ins the terminal's table names give the codes of the PC's keys they stand for.
TEST(KeyDecoder, EachStandInGivesTheCodeOfThePcKeyItStandsFor) {
  int stand_ins = 0;
  for (const UnreportedKey& row : unreported_keys) {
    if (row.stand_in.empty()) continue;
    // The expected code is not written down here but taken from the PC keyboard code, given the
    // same key and the same held modifiers.
    KeyboardState held;
    held.left_shift = row.shift;
    held.left_ctrl = row.ctrl;
    held.left_alt = row.alt;
    const KeyStroke pc = bios_keystroke(row.key, held);
    // A keystroke that ends the run has to match F10 from the terminal; any other has to match its
    // own code.
    EXPECT_EQ(names(decode_whole(row.stand_in)), names({pc.ends_run ? keys::f10 : pc.code})) << row.in_terminal;
    ++stand_ins;
  }
  EXPECT_GT(stand_ins, 0);
}

// Follows one arrow key through its three bytes: Esc and [ leave the decoder pending, and D
// completes the sequence as Left. No flush comes in between, as it would turn the pending Esc into
// a key of its own.
TEST(KeyDecoder, KeepsAnEscPendingUntilFlushed) {
  KeyDecoder decoder;
  std::vector<KeyCode> keys;
  decoder.feed("\033", keys);
  EXPECT_TRUE(keys.empty());
  EXPECT_TRUE(decoder.pending());
  decoder.feed("[", keys);
  EXPECT_TRUE(decoder.pending());
  decoder.feed("D", keys);
  EXPECT_FALSE(decoder.pending());
  EXPECT_EQ(keys, std::vector<KeyCode>{keys::left});
}

TEST(KeyDecoder, AControlStringThatNeverEndsIsDroppedAtTheFlush) {
  // Alt+] typed by the learner opens an OSC string; once no byte comes in time, the keys count again.
  KeyDecoder decoder;
  std::vector<KeyCode> keys;
  decoder.feed("\033]1", keys);
  EXPECT_TRUE(decoder.pending());
  // The flush throws away the opened string together with its 1, so the only key in the end is the
  // a typed afterwards.
  decoder.flush(keys);
  EXPECT_FALSE(decoder.pending());
  decoder.feed("a", keys);
  EXPECT_EQ(names(keys), names({chr('a')}));
}

TEST(KeyDecoder, ReadsAOneByteCharacterSet) {
  // KOI8-R: 0xF6 is Ж, 0xC1 is а.
  std::array<char32_t, 128> koi8{};
  // The table covers only the upper half of the character set, so its index is the byte minus
  // 0x80: 0xF6 is entry 118.
  koi8[0xF6 - 0x80] = U'Ж';
  koi8[0xC1 - 0x80] = U'а';
  KeyDecoder decoder(koi8);
  std::vector<KeyCode> keys;
  // Byte 0x80 was left at zero in the table and must give no key. The other two pass through
  // Unicode to code page 866, as 0x86 and 0xA0, and the ASCII a needs no table entry.
  decoder.feed(
      "\xf6\xc1\x80"
      "a",
      keys);
  EXPECT_EQ(names(keys), names({chr(0x86), chr(0xA0), chr('a')}));
}

TEST(KeyDecoder, AnyBytesGiveOnlyWellFormedKeyCodes) {
  // Noise from a line or a confused terminal: every key is one ordinary character (never NUL) or
  // NUL and a scan code.
  std::mt19937 random(866);
  // The fixed seed makes each run feed the same noise, so a failure can be repeated.
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> escape_first(0, 3);
  KeyDecoder decoder;
  std::vector<KeyCode> keys;
  for (int chunk = 0; chunk < 20000; ++chunk) {
    std::string bytes;
    // About a quarter of the chunks start with Esc; random bytes alone would seldom open a
    // sequence.
    if (escape_first(random) == 0) bytes += '\033';
    for (int i = 0; i < 8; ++i) bytes += static_cast<char>(byte(random));
    decoder.feed(bytes, keys);
    // Only one chunk in seven is followed by a flush, so unfinished sequences and characters also
    // run on into the next chunk.
    if (chunk % 7 == 0) decoder.flush(keys);
  }
  // Without this the loop below would pass on a decoder that gives no keys at all.
  ASSERT_FALSE(keys.empty());
  for (const auto& key : keys) {
    const bool ordinary = key.size() == 1 && key[0] != '\0';
    ASSERT_TRUE(ordinary || is_extended(key)) << describe_key(key);
  }
}

TEST(TypeAhead, AHugePasteKeepsTheFirstKeysInOrder) {
  KeyDecoder decoder;
  std::vector<KeyCode> keys;
  std::string paste;
  for (int i = 0; i < 10000; ++i) paste += static_cast<char>('a' + i % 26);
  decoder.feed(paste, keys);
  TypeAhead buffer;
  long dropped = 0;
  // push tells whether the key was taken. A full buffer must refuse the new key and not push out
  // an old one, so the drops are the keys beyond the capacity.
  for (auto& key : keys) dropped += buffer.push(key) ? 0 : 1;
  EXPECT_EQ(buffer.size(), TypeAhead::capacity);
  EXPECT_EQ(dropped, 10000 - static_cast<long>(TypeAhead::capacity));
  for (std::size_t i = 0; i < TypeAhead::capacity; ++i) {
    // The paste repeats the alphabet, so key 0 is a, key 25 is z and key 26 is a again; a lost or
    // swapped key shows at its index.
    EXPECT_EQ(buffer.take(), chr(static_cast<unsigned char>('a' + i % 26))) << i;
  }
  // Once the kept keys are taken, the buffer must report that it is empty and not return a stale
  // key.
  EXPECT_EQ(buffer.take(), keys::none);
}

}  // namespace
}  // namespace zeft::platform
