/*
 * Checks FileName, which turns typed text into a DOS name of up to eight characters with an
 * extension of up to three, or refuses it. Parsing is tried through a table and then with the byte
 * values 1 to 255; the last test uses parsed names as patterns to match and to rename by.
 */
#include "dos/file_name.h"

#include <gtest/gtest.h>

namespace zeft::dos {
namespace {

struct ParseCase {
  const char* typed;
  bool pattern_allowed;
  const char* name;  // nullptr: refused
};

std::ostream& operator<<(std::ostream& os, const ParseCase& c) { return os << c.typed; }

class NameParsing : public ::testing::TestWithParam<ParseCase> {};

TEST_P(NameParsing, FoldsCutsOrRefusesAsDosDoes) {
  const ParseCase& c = GetParam();
  const auto parsed = FileName::parse(c.typed, c.pattern_allowed);
  if (c.name == nullptr) {
    // The message is built only when the check fails, which is when parsed does hold a name to
    // show.
    EXPECT_FALSE(parsed) << parsed->text();
  } else {
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->text(), c.name);
  }
}

// A star fills the rest of its part with question marks and drops what follows it there: a*z.t*
// becomes A and seven marks, then T and two. A star alone gives no extension. Longer parts are
// cut, not refused.
INSTANTIATE_TEST_SUITE_P(
    Dos, NameParsing,
    ::testing::Values(ParseCase{"letter.txt", false, "LETTER.TXT"}, ParseCase{"ReadMe", false, "README"},
                      ParseCase{"verylongname.text", false, "VERYLONG.TEX"}, ParseCase{"a.", false, "A"},
                      // Code page 866 letters in capitals through the Russian case table: "При.txt", "ёлка.їў".
                      ParseCase{"\x8f\xe0\xa8.txt", false, "\x8f\x90\x88.TXT"},
                      ParseCase{"\xf1\xab\xaa\xa0.\xf5\xf7", false, "\xf0\x8b\x8a\x80.\xf4\xf6"},
                      ParseCase{"\xe4*.*", true, "\x94???????.???"}, ParseCase{"*.*", true, "????????.???"},
                      ParseCase{"a*z.t*", true, "A???????.T??"}, ParseCase{"l?tter.*", true, "L?TTER.???"},
                      ParseCase{"*", true, "????????"}, ParseCase{"*.txt", false, nullptr},
                      ParseCase{"", false, nullptr}, ParseCase{".", false, nullptr}, ParseCase{"..", false, nullptr},
                      ParseCase{".txt", false, nullptr}, ParseCase{"a.b.c", false, nullptr},
                      ParseCase{"a b", false, nullptr}, ParseCase{"a\tb", false, nullptr},
                      ParseCase{"a\x7f", false, "A\x7f"}));

TEST(FileName, RefusesEveryForbiddenAndControlCharacter) {
  for (int ch = 1; ch < 256; ++ch) {
    const std::string typed = std::string("A") + static_cast<char>(ch);
    const bool forbidden =
        ch < 32 || std::string_view("\"/\\[]:|<>+=;, .*?").find(static_cast<char>(ch)) != std::string_view::npos;
    // The dot is in the list but excepted, since A with a dot after it reads as A without an
    // extension. Bytes from 127 up must be accepted.
    EXPECT_EQ(!FileName::parse(typed, false).has_value(), forbidden && ch != '.') << ch;
  }
}

TEST(FileName, MatchesPatternsAndRenamesByThem) {
  const FileName letter = *FileName::parse("LETTER.TXT", false);
  for (const char* pattern : {"*.*", "*.TXT", "L?TTER.TXT", "LETTER.T*", "letter.txt", "????????.???"}) {
    EXPECT_TRUE(letter.matches(*FileName::parse(pattern, true))) << pattern;
  }
  for (const char* pattern : {"*.", "LETTERS.*", "*.TX", "?.TXT", "LETTER"}) {
    EXPECT_FALSE(letter.matches(*FileName::parse(pattern, true))) << pattern;
  }
  EXPECT_EQ(letter.renamed_by(*FileName::parse("*.BAK", true)).text(), "LETTER.BAK");
  // A question mark keeps the character at its place: NEW replaces LET, three marks keep TER, and
  // the last two find nothing to add.
  EXPECT_EQ(letter.renamed_by(*FileName::parse("NEW?????.*", true)).text(), "NEWTER.TXT");
  EXPECT_EQ(letter.listing_column(), "LETTER   TXT");
  // A '?' over the end of a shorter name ends the part there: no name holds a blank.
  EXPECT_EQ(FileName::parse("A.TXT", false)->renamed_by(*FileName::parse("??X.*", true)).text(), "A.TXT");
}

}  // namespace
}  // namespace zeft::dos
