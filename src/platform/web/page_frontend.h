// The front-end of one program run in the page: the text screen on the canvas, the keys of the
// page, the speaker through Web Audio (beeping once for a flood of keys, as the terminal's does),
// the machine's clock, and the programs of the page. Each program gets a fresh one, as each real
// program starts on a fresh machine state; the canvas and the font stay.
#pragma once

#include <filesystem>
#include <functional>

#include "platform/burst_beep_speaker.h"
#include "platform/course_clock.h"
#include "platform/frontend.h"
#include "platform/posix/system_time_source.h"
#include "platform/programs.h"
#include "platform/text_screen.h"
#include "platform/vga/psf_font.h"
#include "platform/web/canvas_display.h"
#include "platform/web/page_keyboard.h"
#include "platform/web/page_speaker.h"

namespace zeft::platform {

class PageFrontend : public Frontend {
 public:
  PageFrontend(std::filesystem::path directory, const Font& font, DisplayLook look, Programs& programs);

  Machine& machine() override { return machine_; }
  void present() override { display_.refresh(); }
  void restore() override { display_.refresh(); }
  // The page is out of sight whenever it is hidden, and its tab may be closed then without another
  // word: the place is kept each time, and the run goes on.
  void on_display_lost(std::function<void()> keep_place) override { keyboard_.on_page_hidden(std::move(keep_place)); }

 private:
  TextScreen screen_;
  CanvasDisplay display_;
  PageKeyboard keyboard_;
  PageSpeaker speaker_;
  BurstBeepSpeaker burst_speaker_;
  SystemTimeSource time_source_;
  CourseClock clock_;
  Machine machine_;
};

}  // namespace zeft::platform
