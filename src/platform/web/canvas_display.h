// The text screen on the page's canvas: drawn with the VGA renderer, the border around it, the
// cursor and the blinking characters in the VGA's rhythm. It draws again only when the screen or
// the blink phase changed, and only the cells that did.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/text_screen.h"
#include "platform/vga/blink_phase.h"
#include "platform/vga/cell_colours.h"
#include "platform/vga/psf_font.h"
#include "platform/vga/screen_image.h"

namespace zeft::platform {

class CanvasDisplay {
 public:
  CanvasDisplay(const TextScreen& screen, const Font& font, DisplayLook look);

  // Shows the screen as it stands now, if it or its blink phase changed.
  void refresh();
  // Milliseconds until the blink phase next changes what the screen shows; -1 when nothing blinks.
  int ms_until_blink() const;
  long draws() const { return draws_; }

 private:
  std::int64_t elapsed_ms() const;
  BlinkPhase visible_phase() const;
  void draw(BlinkPhase phase);

  const TextScreen& screen_;
  const Font& font_;
  DisplayLook look_;
  Image image_;
  std::string text_;  // the screen as the page last had it
  std::vector<std::uint8_t> cells_;
  std::optional<TextScreen> shown_;
  BlinkPhase shown_phase_;
  double started_ms_;
  long draws_ = 0;
};

}  // namespace zeft::platform
