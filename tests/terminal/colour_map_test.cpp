#include "platform/terminal/colour_map.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/terminal/console_shift_state.h"
#include "platform/terminal/glyph_fallback.h"

namespace zeft::platform {
namespace {

TEST(ColourMap, SwapsRedAndBlueOfEveryPcColour) {
  // PC order: black, blue, green, cyan, red, magenta, brown, light grey, then the bright ones.
  // Terminal order: black, red, green, yellow, blue, magenta, cyan, white.
  const int terminal[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(terminal_colour(pc), terminal[pc]) << "PC colour " << pc;
}

std::string describe(const CellLook& look) {
  return "fg " + std::to_string(look.fg) + " bg " + std::to_string(look.bg) + (look.bold ? " bold" : "") +
         (look.blink ? " blink" : "") + (look.reverse ? " reverse" : "") + (look.underline ? " underline" : "") +
         (look.hidden ? " hidden" : "");
}

struct LookCase {
  std::uint8_t attribute;
  ColourDepth depth;
  CellLook look;
};

class AttributeLook : public ::testing::TestWithParam<LookCase> {};

TEST_P(AttributeLook, IsThePcsOnThisTerminal) {
  const auto& c = GetParam();
  EXPECT_EQ(describe(look_of(c.attribute, c.depth)), describe(c.look)) << "attribute " << int(c.attribute);
}

constexpr auto sixteen = ColourDepth::sixteen;
constexpr auto eight = ColourDepth::eight;
constexpr auto mono = ColourDepth::monochrome;

const LookCase look_cases[] = {
    // 16 colours: bright colours are colours 8-15, never bold.
    {0x07, sixteen, {7, 0, false, false, false, false, false}},
    {0x1C, sixteen, {9, 4, false, false, false, false, false}},   // light red on blue
    {0x4E, sixteen, {11, 1, false, false, false, false, false}},  // yellow on red
    {0x84, sixteen, {1, 0, false, true, false, false, false}},    // red, blinking
    {0xF0, sixteen, {0, 7, false, true, false, false, false}},    // black on grey, blinking
    {0x31, sixteen, {4, 6, false, false, false, false, false}},   // blue on cyan
    // 8 colours: the bright ones through bold.
    {0x1C, eight, {1, 4, true, false, false, false, false}},
    {0x0F, eight, {7, 0, true, false, false, false, false}},
    {0x8E, eight, {3, 0, true, true, false, false, false}},
    {0x07, eight, {7, 0, false, false, false, false, false}},
    // Monochrome: the adapter's normal, intense, reverse, blinking, underlined, invisible.
    {7, mono, {7, 0, false, false, false, false, false}},
    {15, mono, {7, 0, true, false, false, false, false}},
    {112, mono, {7, 0, false, false, true, false, false}},
    {135, mono, {7, 0, false, true, false, false, false}},
    {143, mono, {7, 0, true, true, false, false, false}},
    {240, mono, {7, 0, false, true, true, false, false}},
    {0x01, mono, {7, 0, false, false, false, true, false}},
    {0x00, mono, {7, 0, false, false, false, false, true}},
    // Colour attributes on a monochrome terminal (a course drawn for colour): a dark text on a
    // coloured background reads as reverse video, anything else as normal or intense text.
    {0x10, mono, {7, 0, false, false, true, false, false}},
    {0x1F, mono, {7, 0, true, false, false, false, false}},
};

INSTANTIATE_TEST_SUITE_P(Table, AttributeLook, ::testing::ValuesIn(look_cases));

TEST(ColourMap, BorderTakesTheColoursTheTerminalHas) {
  EXPECT_EQ(border_colour(1, ColourDepth::sixteen), 4);
  EXPECT_EQ(border_colour(9, ColourDepth::sixteen), 12);
  EXPECT_EQ(border_colour(9, ColourDepth::eight), 4);
  EXPECT_EQ(border_colour(9, ColourDepth::monochrome), 0);
}

TEST(GlyphFallback, GivesEveryByteAStandIn) {
  for (int b = 32; b < 127; ++b) EXPECT_EQ(glyph_fallback(static_cast<std::uint8_t>(b)).ascii, b);
  struct {
    std::uint8_t byte;
    char line_drawing;
    char ascii;
  } const cases[] = {
      {0xC4, 'q', '-'}, {0xB3, 'x', '|'}, {0xDA, 'l', '+'}, {0xD9, 'j', '+'}, {0xCD, 'q', '='}, {0xBA, 'x', '|'},
      {0xC5, 'n', '+'}, {0xDB, '0', '#'}, {0xB0, 'a', '#'}, {0x1A, '+', '>'}, {0x80, 0, 'A'},   {0x86, 0, 'Z'},
      {0xEF, 0, 'a'},   {0xF1, 0, 'e'},   {0x01, 0, 'o'},   {0x00, 0, ' '},   {0xFF, 0, ' '},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(glyph_fallback(c.byte), (GlyphFallback{c.line_drawing, c.ascii})) << "byte " << int(c.byte);
  }
  for (int b = 0; b < 256; ++b) {
    const char ascii = glyph_fallback(static_cast<std::uint8_t>(b)).ascii;
    EXPECT_TRUE(ascii >= 32 && ascii < 127) << "byte " << b << " has no printable stand-in";
  }
}

TEST(ConsoleShiftState, ReadsCtrlAndBothShifts) {
  struct {
    std::uint8_t byte;
    ShiftState state;
  } const cases[] = {
      {0x00, {false, false, false}}, {0x04, {false, false, true}},  // Ctrl
      {0x40, {false, false, true}},                                 // left Ctrl
      {0x80, {false, false, true}},                                 // right Ctrl
      {0x10, {false, true, false}},                                 // left Shift (a keymap that tells them apart)
      {0x20, {true, false, false}},                                 // right Shift
      {0x34, {true, true, true}},                                   // Ctrl and both Shifts
      {0x01, {true, true, false}},                                  // Shift of a keymap that does not tell them apart
      {0x08, {false, false, false}},                                // Alt alone
  };
  for (const auto& c : cases) {
    EXPECT_EQ(shift_state_from_console(c.byte), c.state) << "console byte " << int(c.byte);
  }
}

}  // namespace
}  // namespace zeft::platform
