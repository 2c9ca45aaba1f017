/*
 * Feeds the PSF font reader with fonts built in memory, then with files on disk. The builders give
 * each glyph row a value computed from its glyph and row numbers, so a test knows which byte must
 * come back from a given place. Good forms are checked through the loaded font, and bad ones
 * through a fragment of the error text. The last test reads the installed system font and is
 * skipped where that cannot be loaded.
 */
#include "platform/vga/psf_font.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace zeft::platform {
namespace {

// A PSF1 font of `count` glyphs, `height` rows, glyph g's rows all equal to g.
std::vector<std::uint8_t> psf1(int count, int height) {
  std::vector<std::uint8_t> b = {0x36, 0x04, static_cast<std::uint8_t>(count == 512 ? 1 : 0),
                                 static_cast<std::uint8_t>(height)};
  for (int g = 0; g < count; ++g) {
    for (int r = 0; r < height; ++r) b.push_back(static_cast<std::uint8_t>(g));
  }
  return b;
}

// PSF2 header fields are little-endian, lowest byte first.
void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A PSF2 font; `header_size` beyond 32 adds padding before the glyphs.
std::vector<std::uint8_t> psf2(std::uint32_t count, std::uint32_t height, std::uint32_t width,
                               std::uint32_t header_size = 32) {
  std::vector<std::uint8_t> b = {0x72, 0xb5, 0x4a, 0x86};
  // Rows are padded to whole bytes: widths 6 and 8 take one byte a row, width 9 takes two.
  const std::uint32_t stride = (width + 7) / 8;
  put32(b, 0);
  put32(b, header_size);
  put32(b, 0);
  put32(b, count);
  put32(b, stride * height);
  put32(b, height);
  put32(b, width);
  // The magic and seven fields fill exactly 32 bytes, so the default size adds nothing here, while
  // a size below 32 would cut fields off.
  b.resize(header_size, 0xEE);
  for (std::uint32_t g = 0; g < count; ++g) {
    for (std::uint32_t r = 0; r < height * stride; ++r) b.push_back(static_cast<std::uint8_t>(g ^ r));
  }
  return b;
}

struct GoodCase {
  const char* name;
  std::vector<std::uint8_t> bytes;
  int height;
  std::uint8_t glyph;
  int row;
  std::uint8_t want_bits;
};

class GoodFonts : public ::testing::TestWithParam<GoodCase> {};

TEST_P(GoodFonts, GlyphRowsComeFromTheirPlace) {
  const auto& c = GetParam();
  const FontLoad load = parse_psf(c.bytes);
  // This has to be an ASSERT: the lines below dereference the font, which a failed load does not
  // have.
  ASSERT_TRUE(load.font) << c.name << ": " << load.error;
  EXPECT_EQ(load.font->height(), c.height) << c.name;
  EXPECT_EQ(load.font->row_bits(c.glyph, c.row), c.want_bits) << c.name;
}

// In the PSF2 fonts a row holds glyph ^ row, so glyph 0x41 has 0x42 in row 3. With the 40-byte
// header, a reader that assumed 32 would find glyph 0's first row (0) where glyph 1's (1) is
// wanted.
INSTANTIATE_TEST_SUITE_P(Forms, GoodFonts,
                         ::testing::Values(GoodCase{"psf1 8x16", psf1(256, 16), 16, 0xC4, 7, 0xC4},
                                           GoodCase{"psf1 512 glyphs keeps the first 256", psf1(512, 14), 14, 255, 13,
                                                    255},
                                           GoodCase{"psf2 8x16", psf2(256, 16, 8), 16, 0x41, 3, 0x41 ^ 3},
                                           GoodCase{"psf2 with a longer header", psf2(256, 8, 8, 40), 8, 1, 0, 1},
                                           GoodCase{"psf2 narrower than 8", psf2(256, 16, 6), 16, 2, 5, 2 ^ 5}));

struct BadCase {
  const char* name;
  std::vector<std::uint8_t> bytes;
  std::string error_part;
};

// Keeps the first `keep` bytes. A `keep` beyond the size would pad with zeros instead, so it must
// stay below the font's length.
std::vector<std::uint8_t> cut(std::vector<std::uint8_t> b, std::size_t keep) {
  b.resize(keep);
  return b;
}

class BadFonts : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadFonts, RefusedWithAReason) {
  const auto& c = GetParam();
  const FontLoad load = parse_psf(c.bytes);
  EXPECT_FALSE(load.font) << c.name;
  EXPECT_NE(load.error.find(c.error_part), std::string::npos) << c.name << ": " << load.error;
}

// The cuts fall just inside a part: 4 + 16 * 255 + 3 leaves the last PSF1 glyph with 3 of its 16
// rows, 3 bytes lack the last byte of the 4-byte PSF1 header, and 31 lack one of PSF2's 32. Only
// the quoted fragment has to appear in the error, so the wording around it is free to change.
INSTANTIATE_TEST_SUITE_P(
    Forms, BadFonts,
    ::testing::Values(BadCase{"empty", {}, "not a PSF"},
                      BadCase{"some other file", {'h', 'e', 'l', 'l', 'o'}, "not a PSF"},
                      BadCase{"gzip", {0x1f, 0x8b, 8, 0, 0, 0}, "compressed"},
                      BadCase{"psf1 cut in a glyph", cut(psf1(256, 16), 4 + 16 * 255 + 3), "cut short"},
                      BadCase{"psf1 header only", cut(psf1(256, 16), 3), "cut short"},
                      BadCase{"psf1 zero height", psf1(256, 0), "high"},
                      BadCase{"psf2 too few glyphs", psf2(128, 16, 8), "256 are needed"},
                      BadCase{"psf2 wide glyphs", psf2(256, 16, 9), "8 wide"},
                      BadCase{"psf2 header past the end", cut(psf2(256, 16, 8, 32), 31), "cut short"},
                      BadCase{"psf2 cut in a glyph", cut(psf2(256, 16, 8), 32 + 100), "cut short"}));

TEST(FontFile, MissingFileNamesItAndThePackage) {
  const FontLoad load = load_psf_file("/nonexistent/866_8x16.psf");
  EXPECT_FALSE(load.font);
  EXPECT_NE(load.error.find("/nonexistent/866_8x16.psf"), std::string::npos) << load.error;
  EXPECT_NE(load.error.find("console-cyrillic"), std::string::npos) << load.error;
}

TEST(FontFile, BadFileNamesIt) {
  const zeft::testing::TempFolder folder("font-tests");
  const auto path = folder / "not_a_font.psf";
  // The temporary stream is closed at the end of this statement, so the text is on disk before the
  // load.
  std::ofstream(path) << "not a font";
  const FontLoad load = load_psf_file(path);
  EXPECT_FALSE(load.font);
  EXPECT_NE(load.error.find(path.string()), std::string::npos) << load.error;
}

// A full block and a blank are checked because their rows are known without a copy of the font:
// all eight bits set, or none. A font in another glyph order would be likely to fail on 219.
TEST(FontFile, TheSystemFontIsTheVgaCodePage866One) {
  const FontLoad load = load_psf_file(default_font_path);
  if (!load.font) GTEST_SKIP() << load.error;
  EXPECT_EQ(load.font->height(), 16);
  for (int row = 0; row < 16; ++row) {
    EXPECT_EQ(load.font->row_bits(219, row), 0xFF) << "full block, row " << row;
    EXPECT_EQ(load.font->row_bits(' ', row), 0x00) << "blank, row " << row;
  }
}

}  // namespace
}  // namespace zeft::platform
