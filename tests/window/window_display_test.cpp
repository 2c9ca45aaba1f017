/*
 * Checks when WindowDisplay opens, redraws and wakes, and what its pixels are. The tests change a
 * shared TextScreen, call present() and then look either at the count of draws or at the picture
 * read back from the window. Blank glyphs make each cell a plain block of its background colour,
 * so one pixel tells which cell was drawn there. The last test puts a keyboard in front of the
 * display to check the order of showing and waiting.
 */
#include "platform/window/window_display.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/vga/screen_placement.h"
#include "sdl_events.h"

namespace zeft::platform {
namespace {

// A font whose every glyph is blank, so that each cell shows its background.
Font blank_font() { return Font(16, std::vector<std::uint8_t>(16 * 256, 0)); }

class Display : public SdlTest {
 protected:
  // SDL has to be up before a test makes a display. The cursor is hidden because its blinking
  // would cause redraws by the clock and upset the counts of draws.
  void SetUp() override {
    SdlTest::SetUp();
    screen.select_text_mode();
    screen.show_cursor(false);
  }
  Font font = blank_font();
  TextScreen screen;
};

TEST_F(Display, OpensWhenFirstShownAndAgainAfterClosing) {
  WindowDisplay display(screen, font, {}, "test");
  EXPECT_FALSE(display.is_open());
  display.present();
  EXPECT_TRUE(display.is_open());
  display.close();
  EXPECT_FALSE(display.is_open());
  display.present();
  EXPECT_TRUE(display.is_open());
}

TEST_F(Display, RedrawsOnlyWhenTheScreenOrTheWindowChanged) {
  WindowDisplay display(screen, font, {}, "test");
  display.present();
  display.present();
  EXPECT_EQ(display.draws(), 1);
  screen.write_cells(3, 3, 'x', 0x1F);
  display.present();
  EXPECT_EQ(display.draws(), 2);
  // The event goes straight to the display rather than through SDL's queue. The screen is
  // unchanged here, so the third draw can come only from the exposure.
  SDL_WindowEvent exposed{};
  exposed.type = SDL_WINDOWEVENT;
  exposed.event = SDL_WINDOWEVENT_EXPOSED;
  display.window_event(exposed);
  display.present();
  EXPECT_EQ(display.draws(), 3);
  display.present();
  EXPECT_EQ(display.draws(), 3);
}

TEST_F(Display, WakesForBlinkingOnlyWhenSomethingBlinks) {
  WindowDisplay display(screen, font, {}, "test");
  EXPECT_EQ(display.ms_until_blink(), -1);
  screen.show_cursor(true);
  // The wait depends on the moment of the call within the blink, so the test checks a range rather
  // than one value.
  const int cursor_wait = display.ms_until_blink();
  EXPECT_GE(cursor_wait, 1);
  EXPECT_LE(cursor_wait, 267);
  screen.show_cursor(false);
  // 0x87 is colour 7 with the top bit, the blink bit, set. The cursor was hidden again first, so
  // this cell alone sets the wait.
  screen.write_cells(1, 1, 'A', 0x87);
  const int text_wait = display.ms_until_blink();
  EXPECT_GE(text_wait, 1);
  EXPECT_LE(text_wait, 534);
}

// The window shows the screen at a whole scale, centred, framed in the border colour.
TEST_F(Display, ShowsTheScreenFramedInTheBorderColour) {
  screen.set_border(4);
  screen.write_cells(1, 1, ' ', attribute_of(0, 1));    // top-left cell blue
  screen.write_cells(25, 80, ' ', attribute_of(0, 2));  // bottom-right cell green
  WindowDisplay display(screen, font, {}, "test");
  display.present();
  const Image shown = display.read_back();
  ASSERT_GT(shown.width, 0) << SDL_GetError();
  // 80 columns of 9 pixels make 720 and 25 rows of 16 make 400. The placement is worked out from
  // the size read back, so the checks hold at whatever scale the window opened.
  const ScreenPlacement p = place_screen(shown.width, shown.height, 720, 400);
  EXPECT_EQ(shown.pixel(0, 0), vga_palette[4]);
  EXPECT_EQ(shown.pixel(p.x - 1, p.y), vga_palette[4]);
  EXPECT_EQ(shown.pixel(p.x, p.y), vga_palette[1]);
  // The last pixel of the first cell and the first of the second: at scale 1 these are columns 8
  // and 9 of the image, so a cell one pixel too wide or narrow fails here.
  EXPECT_EQ(shown.pixel(p.x + 9 * p.scale - 1, p.y + 16 * p.scale - 1), vga_palette[1]);
  EXPECT_EQ(shown.pixel(p.x + 9 * p.scale, p.y), vga_palette[0]);
  EXPECT_EQ(shown.pixel(p.x + p.width - 1, p.y + p.height - 1), vga_palette[2]);
  EXPECT_EQ(shown.pixel(p.x + p.width, p.y + p.height), vga_palette[4]);
}

// A redraw of a few changed cells leaves the window as a whole redraw of the same screen would,
// at scale 1 and at scale 2 in a window whose image sits off centre by an odd pixel.
TEST_F(Display, AChangeOfAFewCellsShowsWhatAWholeRedrawShows) {
  struct Change {
    const char* what;
    int row, col, colour;
  };
  // Both changes of a pair are made before one present(), so a redraw must cope with cells at
  // opposite corners or edges as well as with one cell changed twice.
  const Change changes[][2] = {
      {{"one cell", 12, 40, 4}, {"", 12, 40, 4}},
      {{"the top-left cell", 1, 1, 2}, {"and the bottom-right one", 25, 80, 5}},
      {{"a cell of the last column", 3, 80, 6}, {"and one of the first", 20, 1, 3}},
  };
  SDL_WindowEvent exposed{};
  exposed.event = SDL_WINDOWEVENT_EXPOSED;
  screen.set_border(1);
  WindowDisplay display(screen, font, {}, "test");
  display.present();
  for (const int scale : {1, 2}) {
    if (scale == 2) {
      SDL_SetWindowSize(display.sdl_window(), window_extent(720, 2) + 5, window_extent(400, 2) + 3);
      // The display learns of the new size through this call, as nothing here takes events from
      // the queue.
      display.window_event(exposed);
      display.present();
    }
    for (const auto& pair : changes) {
      SCOPED_TRACE(std::string(pair[0].what) + " " + pair[1].what + ", scale " + std::to_string(scale));
      // Adding the scale gives each cell a new colour in the second round: colour 6 becomes 7 at
      // scale 1 and 0 at scale 2. With the same colour twice, the second round would change
      // nothing.
      for (const Change& c : pair) screen.write_cells(c.row, c.col, ' ', attribute_of(0, (c.colour + scale) % 8));
      display.present();
      const Image after_update = display.read_back();
      ASSERT_GT(after_update.width, 0) << SDL_GetError();
      // Had the window not taken the size asked for, the comparison would quietly test the wrong
      // scale.
      ASSERT_EQ(place_screen(after_update.width, after_update.height, 720, 400).scale, scale);
      display.window_event(exposed);
      display.present();
      EXPECT_TRUE(after_update == display.read_back());
    }
  }
}

TEST_F(Display, AMonochromeDisplayHasNoBorderColour) {
  screen.set_border(4);
  WindowDisplay display(screen, font, DisplayLook{true, green_phosphor}, "test");
  display.present();
  const Image shown = display.read_back();
  ASSERT_GT(shown.width, 0) << SDL_GetError();
  EXPECT_EQ(shown.pixel(0, 0), Rgb{});
}

TEST_F(Display, AKeyboardWaitShowsTheScreenFirst) {
  // Nothing blinks, so that only the screen's own changes can cause a redraw however slow the
  // machine is.
  screen.show_cursor(false);
  WindowDisplay display(screen, font, {}, "test");
  WindowKeyboard keyboard(&display);
  long polls = 2;
  EXPECT_EQ(keyboard.wait_key_for(polls), "");
  EXPECT_TRUE(display.is_open());
  EXPECT_EQ(display.draws(), 1);
  screen.write_cells(1, 1, 'x', 7);
  push(text("k"));
  EXPECT_EQ(keyboard.wait_key(), "k");
  EXPECT_EQ(display.draws(), 1) << "a key already waiting is taken before any redraw";
  // The wait counts `polls` down through a reference, so it is set again. This time no key is
  // queued, and the 'x' written earlier gets its draw.
  polls = 2;
  keyboard.wait_key_for(polls);
  EXPECT_EQ(display.draws(), 2);
}

}  // namespace
}  // namespace zeft::platform
