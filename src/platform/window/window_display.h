// The window that shows the text screen: the screen image scaled by a whole factor into the
// window's surface and framed in the border colour. It opens when first shown (so a program that
// never draws, such as the launcher, never shows a window) and redraws only when the screen, the
// blink phase or the window changed; a change of a few cells sends only their rectangle.
#pragma once

#include <SDL.h>

#include <chrono>
#include <optional>
#include <string>

#include "platform/text_screen.h"
#include "platform/vga/cell_colours.h"
#include "platform/vga/psf_font.h"
#include "platform/vga/screen_image.h"
#include "platform/window/window_keyboard.h"

namespace zeft::platform {

class WindowDisplay : public DisplayHooks {
 public:
  WindowDisplay(const TextScreen& screen, const Font& font, DisplayLook look, std::string title);
  ~WindowDisplay() override;
  WindowDisplay(const WindowDisplay&) = delete;
  WindowDisplay& operator=(const WindowDisplay&) = delete;

  void refresh(bool waiting) override;
  int ms_until_blink() override;
  void window_event(const SDL_WindowEvent& event) override;
  void toggle_full_screen() override;

  // Shows the screen as it stands now, opening the window if needed.
  void present() { refresh(true); }
  // Closes the window and SDL's video; the next refresh opens them again.
  void close();
  bool is_open() const { return window_ != nullptr; }
  // The SDL window while it is open (for tests that resize it).
  SDL_Window* sdl_window() const { return window_; }
  // How many times the window was drawn (for tests of the redraw rule).
  long draws() const { return draws_; }
  // The pixels of the window as last drawn, border included (empty when it is closed).
  Image read_back();

 private:
  using Clock = std::chrono::steady_clock;

  // Whether what would be drawn now differs from what the window shows.
  bool needs_draw(BlinkPhase phase) const;
  void open();
  void draw(BlinkPhase phase);
  // The whole window: border and screen image, sent to the display.
  void compose_all(int border_index);
  // The cells of `box` only, from the screen image.
  void compose_cells(const CellBox& box);
  std::int64_t elapsed_ms() const;
  // The blink phase reduced to what the screen shows: a hidden cursor never blinks, and the text
  // phase matters only while something blinks.
  BlinkPhase visible_phase() const;

  const TextScreen& screen_;
  const Font& font_;
  DisplayLook look_;
  std::string title_;

  SDL_Window* window_ = nullptr;
  bool own_video_ = false;  // this display started SDL's video and quits it again

  Image image_;
  std::optional<TextScreen> shown_;  // the screen the window shows now
  BlinkPhase shown_phase_;
  bool stale_ = true;  // exposed, resized: draw again whatever the screen
  Clock::time_point started_ = Clock::now();
  Clock::time_point last_draw_{};
  long draws_ = 0;
};

}  // namespace zeft::platform
