// The PC speaker through the page's Web Audio: square waves at the notes' frequencies and
// lengths. The screen is shown before a sound, so that what a beep or tune answers is visible
// while it sounds; the call returns when the sound has ended, as on the PC, the keyboard taking
// keys meanwhile as the PC's did.
#pragma once

#include "platform/speaker.h"
#include "platform/web/canvas_display.h"
#include "platform/web/page_keyboard.h"

namespace zeft::platform {

class PageSpeaker : public Speaker {
 public:
  PageSpeaker(CanvasDisplay& display, PageKeyboard& keyboard) : display_(display), keyboard_(keyboard) {}
  void beep() override;
  void play(std::string_view tune) override;

 private:
  CanvasDisplay& display_;
  PageKeyboard& keyboard_;
};

}  // namespace zeft::platform
