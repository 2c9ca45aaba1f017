/*
 * Checks the pixels of rendered text screens, from single cells up to whole fixture screens. The
 * first tests use made-up fonts whose rows are known, so that an expected pixel follows from the
 * attribute and the cell position alone. The partial update is then compared with a full render of
 * the same screen, which makes the full renderer its reference. The last group loads the real
 * font, compares a few glyphs as text drawings and whole screens by checksum, and is skipped if
 * that font cannot be loaded.
 */
#include "platform/vga/screen_image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "fixture_screens.h"
#include "platform/vga/psf_font.h"
#include "png_file.h"

namespace zeft::platform {
namespace {

constexpr DisplayLook colour{};

// A font whose every glyph row is `row`, so the pixels a test looks at are known.
Font uniform_font(std::uint8_t row, int height = 16) {
  return Font(height, std::vector<std::uint8_t>(static_cast<std::size_t>(height) * 256, row));
}

// The cursor is hidden so that its scan lines cannot be mistaken for part of the glyph.
TextScreen one_cell(std::uint8_t ch, std::uint8_t attr) {
  TextScreen s;
  s.show_cursor(false);
  s.write_cells(1, 1, ch, attr);
  return s;
}

// The size follows from 80 columns and 25 rows: 80 * 9 = 720 wide, 25 * 16 = 400 high, or 25 * 14
// = 350 with a 14-line font.
TEST(ScreenImage, NineColumnCellsAsHighAsTheFont) {
  const TextScreen s;
  EXPECT_EQ(render_screen(s, uniform_font(0), {}, colour).width, 720);
  EXPECT_EQ(render_screen(s, uniform_font(0), {}, colour).height, 400);
  EXPECT_EQ(render_screen(s, uniform_font(0, 14), {}, colour).height, 350);
}

struct NinthCase {
  std::uint8_t ch;
  bool ninth_lit;
};

class NinthColumn : public ::testing::TestWithParam<NinthCase> {};

// Only the line-drawing characters 192-223 carry their eighth column into the ninth.
TEST_P(NinthColumn, RepeatsTheEighthOnlyForLineDrawing) {
  const auto& c = GetParam();
  // With only the eighth column lit, column 6 must be background and column 7 foreground for any
  // character, so column 8 alone tells the two kinds apart.
  const Image image = render_screen(one_cell(c.ch, 0x1E), uniform_font(0x01), {}, colour);
  const Rgb fg = vga_palette[14], bg = vga_palette[1];
  for (int y = 0; y < 16; ++y) {
    EXPECT_EQ(image.pixel(6, y), bg) << int(c.ch);
    EXPECT_EQ(image.pixel(7, y), fg) << int(c.ch);
    EXPECT_EQ(image.pixel(8, y), c.ninth_lit ? fg : bg) << int(c.ch) << " row " << y;
  }
  // The next cell starts afresh with its own (blank, grey-on-black) background.
  EXPECT_EQ(image.pixel(9, 0), vga_palette[0]);
}

// 191 and 224 lie just outside the range and 192 and 223 are its ends, so an off-by-one at either
// limit fails. 179 is a vertical bar, yet it lies outside the range and is treated like a letter.
INSTANTIATE_TEST_SUITE_P(Characters, NinthColumn,
                         ::testing::Values(NinthCase{191, false}, NinthCase{192, true}, NinthCase{196, true},
                                           NinthCase{219, true}, NinthCase{223, true}, NinthCase{224, false},
                                           NinthCase{179, false}, NinthCase{'A', false}));

// The font data holds 16 bytes per character in code order, so 'A' (65) starts at byte 1040. The
// unlit neighbours are checked too, which catches mirrored bits or swapped rows.
TEST(ScreenImage, GlyphBitsAreDrawnLeftmostFirstAndRowByRow) {
  std::vector<std::uint8_t> rows(16 * 256, 0);
  rows[65 * 16 + 0] = 0x80;   // 'A': top-left pixel
  rows[65 * 16 + 15] = 0x01;  // bottom row, eighth pixel
  const Image image = render_screen(one_cell('A', 0x07), Font(16, rows), {}, colour);
  EXPECT_EQ(image.pixel(0, 0), vga_palette[7]);
  EXPECT_EQ(image.pixel(1, 0), vga_palette[0]);
  EXPECT_EQ(image.pixel(7, 15), vga_palette[7]);
  EXPECT_EQ(image.pixel(7, 14), vga_palette[0]);
  EXPECT_EQ(image.pixel(0, 1), vga_palette[0]);
}

// Rows and columns count from 1 and pixels from 0, so cell (25, 80) starts at x = 79 * 9 = 711, y
// = 24 * 16 = 384.
TEST(ScreenImage, CellsLandAtTheirRowAndColumn) {
  TextScreen s;
  s.show_cursor(false);
  s.write_cells(25, 80, 'X', 0x4F);
  const Image image = render_screen(s, uniform_font(0xFF), {}, colour);
  EXPECT_EQ(image.pixel(79 * 9, 24 * 16), vga_palette[15]);
  EXPECT_EQ(image.pixel(79 * 9 + 8, 24 * 16), vga_palette[4]);  // 'X' is no line character
  // The cell to the left is still blank, but in this font a blank is solid too, so it shows its
  // grey foreground.
  EXPECT_EQ(image.pixel(78 * 9, 24 * 16), vga_palette[7]);
}

// The second flag of the phase is the text's; switching it off must leave the cell's blue
// background, not black.
TEST(ScreenImage, BlinkingGlyphsHideInTheirOffPhase) {
  const TextScreen s = one_cell('A', 0x9E);  // blinking yellow on blue
  const Font font = uniform_font(0xFF);
  EXPECT_EQ(render_screen(s, font, {true, true}, colour).pixel(0, 0), vga_palette[14]);
  EXPECT_EQ(render_screen(s, font, {true, false}, colour).pixel(0, 0), vga_palette[1]);
  EXPECT_TRUE(has_blinking_cells(s));
  EXPECT_FALSE(has_blinking_cells(one_cell('A', 0x1E)));
}

// `visible` is the screen's own setting and `phase_on` the blink rhythm's; the cursor is drawn
// only when both are true.
struct CursorCase {
  const char* name;
  bool visible, phase_on;
  int row, col;
  bool drawn;
};

class CursorLines : public ::testing::TestWithParam<CursorCase> {};

// The underline cursor covers scan lines 13 and 14 of a 16-line cell, all nine columns, in the
// cell's foreground colour.
TEST_P(CursorLines, TwoScanLinesAboveTheBottom) {
  const auto& c = GetParam();
  TextScreen s;
  s.write_cells(c.row, c.col, ' ', 0x1E);
  s.locate(c.row, c.col);
  s.show_cursor(c.visible);
  const Image image = render_screen(s, uniform_font(0), {c.phase_on, true}, colour);
  const int x0 = (c.col - 1) * 9, y0 = (c.row - 1) * 16;
  for (int y = 0; y < 16; ++y) {
    const bool cursor_line = c.drawn && (y == 13 || y == 14);
    for (int x = 0; x < 9; ++x) {
      EXPECT_EQ(image.pixel(x0 + x, y0 + y), cursor_line ? vga_palette[14] : vga_palette[1])
          << c.name << " x " << x << " y " << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(States, CursorLines,
                         ::testing::Values(CursorCase{"lit", true, true, 5, 10, true},
                                           CursorCase{"dark phase", true, false, 5, 10, false},
                                           CursorCase{"hidden", false, true, 5, 10, false},
                                           CursorCase{"last cell", true, true, 25, 80, true}));

TEST(ScreenImage, MonochromeUnderlineRunsThroughAllNineColumns) {
  const Image image = render_screen(one_cell('A', 0x01), uniform_font(0), {}, DisplayLook{true, green_phosphor});
  for (int x = 0; x < 9; ++x) {
    EXPECT_EQ(image.pixel(x, 15), green_phosphor.normal) << x;
    EXPECT_EQ(image.pixel(x, 14), Rgb{}) << x;
  }
}

// `change` is a plain function pointer, so the lambdas in the table cannot capture anything.
struct UpdateCase {
  const char* name;
  void (*change)(TextScreen&);
  BlinkPhase before_phase, after_phase;
  int most_cells;  // drawn again at most
};

class PartialUpdate : public ::testing::TestWithParam<UpdateCase> {};

// Drawing only the changed cells gives exactly the whole render of the new screen.
TEST_P(PartialUpdate, MatchesAWholeRender) {
  const auto& c = GetParam();
  std::vector<std::uint8_t> rows(16 * 256);
  // As 37 is odd, the 16 rows of a glyph all differ, and a row drawn in the wrong place shows. The
  // pattern repeats every 256 bytes, so characters 16 apart, such as 'A' and 'Q', look alike; a
  // case that swaps one for the other would change no glyph pixels.
  for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<std::uint8_t>(i * 37 + 11);
  const Font font(16, rows);
  TextScreen before;
  before.write_cells(3, 3, 'B', 0x9E);  // blinking
  before.write_cells(4, 3, 'S', 0x1E);
  before.locate(10, 10);
  TextScreen after = before;
  c.change(after);
  Image image = render_screen(before, font, c.before_phase, colour);
  const Image old_image = image;
  CellBox box;
  // The update draws over what the image already holds, so `image` must be the render of `before`
  // in its own phase; cells found unchanged are left as they are.
  const int drawn = update_screen(before, c.before_phase, after, c.after_phase, font, colour, image, &box);
  EXPECT_EQ(image, render_screen(after, font, c.after_phase, colour)) << c.name;
  EXPECT_LE(drawn, c.most_cells) << c.name;
  EXPECT_EQ(box.empty(), drawn == 0) << c.name;
  // Every pixel that changed lies in the box's pixels, so copying them alone presents the update.
  const PixelRect copied = box.empty() ? PixelRect{} : pixels_of(box, font);
  // Counted rather than checked pixel by pixel, so that a wrong box gives one failure and not up
  // to 288000.
  int outside_changed = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const bool in_box = x >= copied.x && x < copied.x + copied.width && y >= copied.y && y < copied.y + copied.height;
      if (!in_box && !(image.pixel(x, y) == old_image.pixel(x, y))) ++outside_changed;
    }
  }
  EXPECT_EQ(outside_changed, 0) << c.name;
}

// A moved cursor costs two cells, the one it left and the one it entered, while a change under the
// cursor costs one, as both fall in the same cell. Text blinking off touches only the 'B', since
// the 'S' lacks bit 7. For the clear and the scroll the limit is all 25 * 80 = 2000 cells, so
// there the pixels are the real check.
INSTANTIATE_TEST_SUITE_P(
    Changes, PartialUpdate,
    ::testing::Values(
        UpdateCase{"nothing", [](TextScreen&) {}, {true, true}, {true, true}, 0},
        UpdateCase{"one cell", [](TextScreen& s) { s.write_cells(20, 40, 'x', 0x4F); }, {true, true}, {true, true}, 1},
        UpdateCase{"cursor blinks off", [](TextScreen&) {}, {true, true}, {false, true}, 1},
        UpdateCase{"cursor moves", [](TextScreen& s) { s.locate(11, 12); }, {true, true}, {true, true}, 2},
        UpdateCase{"cursor hidden", [](TextScreen& s) { s.show_cursor(false); }, {true, true}, {true, true}, 1},
        UpdateCase{"text blinks off", [](TextScreen&) {}, {true, true}, {true, false}, 1},
        UpdateCase{"the cell under the cursor changes",
                   [](TextScreen& s) { s.write_cells(10, 10, 'c', 0x2A); },
                   {true, true},
                   {true, true},
                   1},
        UpdateCase{"a clear",
                   [](TextScreen& s) {
                     s.set_colours(7, 1);
                     s.clear();
                   },
                   {true, true},
                   {false, false},
                   2000},
        UpdateCase{"a scroll",
                   [](TextScreen& s) {
                     s.locate(24, 1);
                     s.new_line();
                   },
                   {true, true},
                   {true, true},
                   2000}));

// A box holds its first row and column, then its last, counted from 1 and both included. {3, 2, 4,
// 5} with 14-line glyphs starts at x = 9, y = 28 and spans 4 columns and 2 rows: 36 x 28 pixels.
TEST(ScreenImage, ACellBoxCoversTheWholePixelsOfItsCells) {
  EXPECT_EQ(pixels_of(CellBox{1, 1, 25, 80}, uniform_font(0)), (PixelRect{0, 0, 720, 400}));
  EXPECT_EQ(pixels_of(CellBox{25, 80, 25, 80}, uniform_font(0)), (PixelRect{711, 384, 9, 16}));
  EXPECT_EQ(pixels_of(CellBox{3, 2, 4, 5}, uniform_font(0, 14)), (PixelRect{9, 28, 36, 28}));
}

// --- With the real VGA font of code page 866 ---

class RealFont : public ::testing::Test {
 protected:
  // A skip raised in SetUp keeps the test body from running, so font() is not reached without a
  // loaded font.
  void SetUp() override {
    load_ = load_psf_file(default_font_path);
    if (!load_.font) GTEST_SKIP() << load_.error;
  }
  const Font& font() const { return *load_.font; }
  FontLoad load_;
};

// One cell as rows of '#' (foreground) and '.' (background).
std::string cell_art(const Image& image, int row, int col) {
  std::string art;
  const Rgb bg = image.pixel((col - 1) * 9, (row - 1) * 16);  // every test cell starts blank
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 9; ++x) {
      art += image.pixel((col - 1) * 9 + x, (row - 1) * 16 + y) == bg ? '.' : '#';
    }
    art += '\n';
  }
  return art;
}

TEST_F(RealFont, GlyphsOfTheCodePageWithTheirNinthColumn) {
  TextScreen s;
  s.show_cursor(false);
  s.write_cells(1, 1, 0x80, 0x07);  // А, the first Cyrillic capital
  s.write_cells(1, 2, 0xCD, 0x07);  // ═, a line-drawing character
  s.write_cells(1, 3, 0xB3, 0x07);  // │, outside 192-223
  const Image image = render_screen(s, font(), {}, colour);
  EXPECT_EQ(cell_art(image, 1, 1),
            ".........\n"
            ".........\n"
            "...####..\n"
            "..##.##..\n"
            ".##..##..\n"
            "##...##..\n"
            "##...##..\n"
            "#######..\n"
            "##...##..\n"
            "##...##..\n"
            "##...##..\n"
            "##...##..\n"
            ".........\n"
            ".........\n"
            ".........\n"
            ".........\n");
  EXPECT_EQ(cell_art(image, 1, 2),
            ".........\n"
            ".........\n"
            ".........\n"
            ".........\n"
            ".........\n"
            "#########\n"
            ".........\n"
            "#########\n"
            ".........\n"
            ".........\n"
            ".........\n"
            ".........\n"
            ".........\n"
            ".........\n"
            ".........\n"
            ".........\n");
  // Line r of the drawing starts at character 10 * r, so 150 is the last scan line, 15.
  const std::string bar = cell_art(image, 1, 3);
  EXPECT_EQ(bar.substr(0, 10), "...##....\n");    // the bar stays in columns 4-5 ...
  EXPECT_EQ(bar.substr(150, 10), "...##....\n");  // ... to the bottom, the ninth blank
}

// FNV-1a over the pixel bytes in order; the multiplication is meant to wrap at 64 bits. Width and
// height are not hashed, so only the pixel data is compared.
std::uint64_t fnv1a(const Image& image) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (std::uint8_t b : image.rgba) {
    h ^= b;
    h *= 0x100000001b3ull;
  }
  return h;
}

struct GoldenCase {
  const char* name;
  bool monochrome;
  BlinkPhase phase;
  std::uint64_t checksum;
};

// RealFont already derives from ::testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class GoldenScreens : public RealFont, public ::testing::WithParamInterface<GoldenCase> {};

// Whole screens in every blink phase. On a mismatch the render is written as a PNG to look at.
TEST_P(GoldenScreens, MatchTheirChecksum) {
  const auto& c = GetParam();
  const TextScreen s = c.monochrome ? monochrome_fixture_screen() : colour_fixture_screen();
  const DisplayLook look = c.monochrome ? DisplayLook{true, green_phosphor} : DisplayLook{};
  const Image image = render_screen(s, font(), c.phase, look);
  const std::uint64_t got = fnv1a(image);
  // A plain comparison instead of EXPECT_EQ, because a mismatch also has to write the picture. The
  // message gives the new checksum in hex, the form the table uses.
  if (got != c.checksum) {
    const auto path = std::filesystem::temp_directory_path() / (std::string(c.name) + ".png");
    write_png(path, image);
    ADD_FAILURE() << c.name << ": checksum 0x" << std::hex << got << ", render written to " << path;
  }
}

// The case name serves both as the test's name and as the PNG's file name, so it must be unique
// and use only letters, digits and underscores. A change to a fixture screen, the palette or the
// font's glyphs alters these values as surely as a change in the renderer does.
INSTANTIATE_TEST_SUITE_P(Fixtures, GoldenScreens,
                         ::testing::Values(GoldenCase{"colour_all_on", false, {true, true}, 0xd63188e133e1ae09ull},
                                           GoldenCase{"colour_cursor_off", false, {false, true}, 0xedee57d0de53eb89ull},
                                           GoldenCase{"colour_text_off", false, {true, false}, 0x98a7e6335e6c3649ull},
                                           GoldenCase{"mono_all_on", true, {true, true}, 0xbd827bda2d02c2f9ull},
                                           GoldenCase{"mono_text_off", true, {false, false}, 0x59f87bae6f95a26eull}),
                         [](const ::testing::TestParamInfo<GoldenCase>& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace zeft::platform
