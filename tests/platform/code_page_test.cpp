/*
 * Checks the conversions between code page 866 bytes, Unicode characters and UTF-8, the
 * upper-casing of single bytes, and the decoder's behaviour on malformed input.
 */
#include "platform/code_page.h"

#include <gtest/gtest.h>

namespace zeft::platform {
namespace {

TEST(CodePage, GlyphsOfTheControlCodesAndTheUpperHalf) {
  const struct {
    std::uint8_t byte;
    char32_t glyph;
  } cases[] = {
      {0, U' '},   {1, U'☺'},   {2, U'☻'},   {16, U'►'},  {17, U'◄'},  {30, U'▲'},  {31, U'▼'},  {127, U'⌂'},
      {128, U'А'}, {159, U'Я'}, {160, U'а'}, {175, U'п'}, {176, U'░'}, {196, U'─'}, {217, U'┘'}, {219, U'█'},
      {223, U'▀'}, {224, U'р'}, {239, U'я'}, {240, U'Ё'}, {241, U'ё'}, {252, U'№'}, {254, U'■'}, {65, U'A'},
  };
  for (const auto& c : cases) EXPECT_EQ(glyph_of(c.byte), c.glyph) << int(c.byte);
}

TEST(CodePage, RoundTripOfEveryByte) {
  // Starts at 1 because bytes 0 and 32 both show as a blank, and a blank converts back to 32, as
  // checked after the loop.
  for (int b = 1; b < 256; ++b) {
    const auto back = cp866_from_unicode(glyph_of(static_cast<std::uint8_t>(b)));
    ASSERT_TRUE(back) << b;
    EXPECT_EQ(*back, b);
  }
  EXPECT_EQ(*cp866_from_unicode(U' '), 32);
}

TEST(CodePage, Utf8Conversions) {
  EXPECT_EQ(utf8_to_cp866("Ёлка A"), std::string("\xF0\xAB\xAA\xA0 A"));
  EXPECT_EQ(cp866_to_utf8("\x80\x11\xC4\xD9"), "А◄─┘");
  char32_t bad = 0;
  // "Gr" converts; ü is the first character that the code page lacks, so it is the one reported,
  // not the ß after it.
  EXPECT_FALSE(utf8_to_cp866("Grüße", &bad));
  EXPECT_EQ(bad, U'ü');
}

// DOS's case table for the Russian code page: every small letter of the code page to its capital,
// every other byte (capitals, digits, signs, box drawing) as it is.
TEST(CodePage, UpperCaseThroughTheCaseTableOfEveryByte) {
  // The two strings pair letters by position: the index of a byte in `small` picks its capital.
  // Both must list the letters in the same order.
  const std::string small = to_cp866("abcdefghijklmnopqrstuvwxyzабвгдеёжзийклмнопрстуфхцчшщъыьэюяєїў");
  const std::string capital = to_cp866("ABCDEFGHIJKLMNOPQRSTUVWXYZАБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯЄЇЎ");
  ASSERT_EQ(small.size(), capital.size());
  for (int b = 0; b < 256; ++b) {
    const char byte = static_cast<char>(b);
    const std::size_t at = small.find(byte);
    const char expected = at == std::string::npos ? byte : capital[at];
    EXPECT_EQ(to_upper_cp866(byte), expected) << b << " " << cp866_to_utf8(std::string(1, byte));
  }
  EXPECT_EQ(to_upper_cp866(to_cp866("файл.txt")), to_cp866("ФАЙЛ.TXT"));
}

TEST(CodePage, InvalidUtf8AlwaysMakesProgress) {
  // Broken sequences: C3 is followed by no continuation byte, E2 82 is cut off by F0, and F0 9F 98
  // by the end of the text. Seven bytes in seven steps means that each call moves on by a single
  // byte.
  const std::string text = "\xC3\x28\xE2\x82\xF0\x9F\x98";
  std::size_t pos = 0;
  int steps = 0;
  while (pos < text.size()) {
    next_utf8(text, pos);
    ++steps;
  }
  EXPECT_EQ(steps, 7);
  std::size_t p = 0;
  EXPECT_EQ(next_utf8("\xC0\x80", p), 0xFFFDu);  // overlong
}

}  // namespace
}  // namespace zeft::platform
