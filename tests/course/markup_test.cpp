/*
 * Runs strings through the lesson markup parser and compares the bytes that come out with those
 * the engine's renderer expects. Table-driven cases cover accepted markup and the message for each
 * refused one, while two loops go through the byte values to tie the tool to the renderer. The
 * parser and the plain-text encoder add their complaints to a vector the caller passes in, so the
 * tests look at both the result and that vector.
 */
#include "markup.h"

#include <gtest/gtest.h>

#include "engine/course_rules.h"
#include "engine/rendering.h"
#include "platform/code_page.h"
#include "platform/text_screen.h"

namespace zeft::course {
namespace {

// `bytes` is a std::string and not a C string because the code for {blinking-red} is byte 0, which
// would end a C string at once.
struct MarkupCase {
  const char* markup;
  std::string bytes;
};

// GoogleTest finds PrintTo by the argument's type, so it must stay in the namespace of MarkupCase.
void PrintTo(const MarkupCase& c, std::ostream* os) { *os << c.markup; }

class MarkupBytes : public ::testing::TestWithParam<MarkupCase> {};

TEST_P(MarkupBytes, GivesTheRendererBytes) {
  std::vector<std::string> errors;
  const std::string bytes = bytes_of(parse_markup(GetParam().markup, errors));
  EXPECT_TRUE(errors.empty()) << GetParam().markup << ": " << (errors.empty() ? "" : errors[0]);
  EXPECT_EQ(bytes, GetParam().bytes) << GetParam().markup;
}

// Doubling escapes only the opening brace: "{{" gives "{", while a lone "}" stands for itself. The
// last case splits its literal because "\x06b" would be read as one hexadecimal escape that takes
// in the b.
INSTANTIATE_TEST_SUITE_P(
    Markup, MarkupBytes,
    ::testing::Values(MarkupCase{"{blinking-red}", std::string(1, '\0')}, MarkupCase{"{blue}", "\x01"},
                      MarkupCase{"{green}", "\x02"}, MarkupCase{"{cyan}", "\x03"}, MarkupCase{"{light-red}", "\x04"},
                      MarkupCase{"{magenta}", "\x05"}, MarkupCase{"{yellow}", "\x06"}, MarkupCase{"{grey}", "\x07"},
                      MarkupCase{"{light-grey}", "\x07"}, MarkupCase{"{light-cyan}", "\x08"},
                      MarkupCase{"{black}", "\x0a"}, MarkupCase{"{bg:black}", "\x14"}, MarkupCase{"{bg:grey}", "\x1b"},
                      MarkupCase{"{bg:brown}", "\x1a"}, MarkupCase{"{tab}", "\x09"}, MarkupCase{"{{", "{"},
                      MarkupCase{"}", "}"}, MarkupCase{"Да", "\x84\xa0"}, MarkupCase{"►◄▲▼♪", "\x10\x11\x1e\x1f\x0d"},
                      MarkupCase{"a{yellow}b",
                                 "a\x06"
                                 "b"}));

struct BadMarkup {
  const char* markup;
  const char* message;
};

void PrintTo(const BadMarkup& c, std::ostream* os) { *os << c.markup; }

class MarkupErrors : public ::testing::TestWithParam<BadMarkup> {};

TEST_P(MarkupErrors, AreNamed) {
  std::vector<std::string> errors;
  parse_markup(GetParam().markup, errors);
  // Exactly one error also proves that a mistake sets off no second complaint; the assertion stops
  // the test before errors[0] could be read from an empty vector.
  ASSERT_EQ(errors.size(), 1u) << GetParam().markup;
  EXPECT_NE(errors[0].find(GetParam().message), std::string::npos) << errors[0];
}

INSTANTIATE_TEST_SUITE_P(Markup, MarkupErrors,
                         ::testing::Values(BadMarkup{"{purple}", "unknown markup {purple}"},
                                           BadMarkup{"{bg:yellow}", "unknown background {bg:yellow}"},
                                           BadMarkup{"a {yellow", "unclosed markup"},
                                           BadMarkup{"€", "not in code page 866"},
                                           BadMarkup{"☺", "byte 1, which the renderer takes as a colour code"},
                                           BadMarkup{"○", "byte 9, which the renderer takes as the tabulation"},
                                           BadMarkup{"¶", "byte 20, which the renderer takes as a colour code"},
                                           BadMarkup{"¤", "the end of a piece of text"},
                                           BadMarkup{"a\tb", "a tab character"}));

// Every byte the renderer can meet in a segment reads back as itself from its markup.
TEST(Markup, EveryRendererByteRoundTrips) {
  for (int b = 0; b < 256; ++b) {
    // Byte 253 is ¤ in code page 866, which the parser refuses because it ends a piece of text, so
    // it has no markup to come back from.
    if (b == 253) continue;
    const std::string bytes(1, static_cast<char>(b));
    std::vector<std::string> errors;
    EXPECT_EQ(bytes_of(parse_markup(markup_of(bytes), errors)), bytes) << "byte " << b;
    EXPECT_TRUE(errors.empty()) << "byte " << b;
  }
}

// The bytes the tool takes for codes are exactly those the renderer draws no cell for (a tab
// draws blanks), so a text's width as the checker counts it is the width the renderer draws.
TEST(Markup, TheToolsCodesAreTheRenderersCodes) {
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<std::uint8_t>(b);
    platform::TextScreen screen;
    // The x shows whether the cell was touched: a colour code leaves it there, a tab replaces it
    // with a blank. For the byte of x itself only the cursor, moved on to column 2, tells that it
    // was drawn.
    screen.write_cells(1, 1, 'x', 1);
    engine::TextCursor at;
    engine::text_renderer(screen, std::string(1, static_cast<char>(byte)), at, {});
    const bool drew_itself = screen.char_at(1, 1) == byte && at.col == 2;
    const bool drew_blanks = screen.char_at(1, 1) == ' ' && at.col == 1 + engine::blank_cells_of_tab;
    // A tab counts as a control too: it leaves a blank, not byte 9, in the cell.
    EXPECT_EQ(is_renderer_control(byte), !drew_itself) << "byte " << b;
    EXPECT_EQ(byte == engine::stream_code::tab, drew_blanks) << "byte " << b;
  }
}

TEST(Markup, PlainTextKeepsBracesAndRefusesForeignCharacters) {
  std::vector<std::string> errors;
  EXPECT_EQ(encode_plain("{yellow} ♪", errors), "{yellow} \x0d");
  EXPECT_TRUE(errors.empty());
  // The refused character is dropped and its neighbours are kept. The vector was still empty here,
  // so the one error counted below comes from this call.
  EXPECT_EQ(encode_plain("a€b", errors), "ab");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("U+20AC"), std::string::npos);
}

}  // namespace
}  // namespace zeft::course
