#include "platform/terminal/glyph_fallback.h"

#include <string_view>

namespace zeft::platform {

namespace {

// The ASCII character of each byte: the printable ASCII range stands for itself.
constexpr std::string_view pictures_ascii = " ooo****#o#mfdd*><|!PS_|^v><L-^v";   // 0-31
constexpr std::string_view cyrillic_upper = "ABVGDEZZIJKLMNOPRSTUFHCCSS\"Y'EUA";  // 128-159
constexpr std::string_view cyrillic_lower_a = "abvgdezzijklmnop";                 // 160-175
constexpr std::string_view boxes_ascii =                                          // 176-223
    "###|++++++|+++++"
    "++++-++++++++=++"
    "+++++++++++#####";
constexpr std::string_view cyrillic_lower_r = "rstufhccss\"y'eua";  // 224-239
constexpr std::string_view last_row_ascii = "EeEeIiUuo..vN*# ";     // 240-255

// The curses alternate-character-set letter of each box-drawing and block byte 176-223: double
// lines become single ones, shades the checker board, the full block the solid block.
constexpr std::string_view boxes_line_drawing{
    "aahxuuukkuxkjjjk"
    "mvwtqnttmlvwtqnv"
    "vwwmmllnnjl0\0\0\0\0",
    48};

constexpr std::array<GlyphFallback, 256> make_fallbacks() {
  std::array<GlyphFallback, 256> table{};
  for (std::size_t b = 0; b < 32; ++b) table[b].ascii = pictures_ascii[b];
  for (std::size_t b = 32; b < 127; ++b) table[b].ascii = static_cast<char>(b);
  table[127].ascii = '^';  // the house
  for (std::size_t i = 0; i < 32; ++i) table[128 + i].ascii = cyrillic_upper[i];
  for (std::size_t i = 0; i < 16; ++i) table[160 + i].ascii = cyrillic_lower_a[i];
  for (std::size_t i = 0; i < 48; ++i) {
    table[176 + i].ascii = boxes_ascii[i];
    table[176 + i].line_drawing = boxes_line_drawing[i];
  }
  for (std::size_t i = 0; i < 16; ++i) table[224 + i].ascii = cyrillic_lower_r[i];
  for (std::size_t i = 0; i < 16; ++i) table[240 + i].ascii = last_row_ascii[i];
  // Pictures that the line-drawing set has: the diamond, the bullets, the arrows and triangles.
  table[4].line_drawing = '`';
  table[7].line_drawing = '~';
  table[16].line_drawing = '+';
  table[17].line_drawing = ',';
  table[24].line_drawing = '-';
  table[25].line_drawing = '.';
  table[26].line_drawing = '+';
  table[27].line_drawing = ',';
  table[30].line_drawing = '-';
  table[31].line_drawing = '.';
  table[248].line_drawing = 'f';  // degree
  table[249].line_drawing = '~';
  table[250].line_drawing = '~';
  table[254].line_drawing = '~';
  return table;
}

static_assert(pictures_ascii.size() == 32 && cyrillic_upper.size() == 32 && cyrillic_lower_a.size() == 16 &&
              boxes_ascii.size() == 48 && cyrillic_lower_r.size() == 16 && last_row_ascii.size() == 16 &&
              boxes_line_drawing.size() == 48);

}  // namespace

const std::array<GlyphFallback, 256> glyph_fallbacks = make_fallbacks();

}  // namespace zeft::platform
