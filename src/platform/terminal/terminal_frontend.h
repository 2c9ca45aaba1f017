// The terminal front-end: the 80x25 text screen on the terminal the program was started in, its
// keyboard, the speaker (SDL2 audio, loaded once the first screen is out, or the terminal's
// bell), the course clock over the machine's time, and program start and replacement in the
// course folder.
// A terminal without colours, or NO_COLOR set, counts as a monochrome adapter.
//
// The terminal is given back in its normal state on every way out: the end of the run, exit(), a
// signal, a crash, a failed hand-over. A hand-over to the next program of the course leaves it in
// the course's modes, and that program gives it back in the end.
#pragma once

#include <filesystem>

#include "platform/audio/lazy_speaker.h"
#include "platform/burst_beep_speaker.h"
#include "platform/course_clock.h"
#include "platform/frontend.h"
#include "platform/posix/posix_programs.h"
#include "platform/posix/run_clock_setting.h"
#include "platform/posix/system_time_source.h"
#include "platform/terminal/signal_relay.h"
#include "platform/terminal/terminal_display.h"
#include "platform/terminal/terminal_keyboard.h"
#include "platform/terminal/terminal_programs.h"
#include "platform/text_screen.h"

namespace zeft::platform {

class TerminalFrontend : public Frontend {
 public:
  // Throws FrontendUnavailable when the standard input or output is no terminal, or the terminal
  // cannot show a full screen. One terminal front-end exists at a time.
  explicit TerminalFrontend(std::filesystem::path directory);
  ~TerminalFrontend() override;
  TerminalFrontend(const TerminalFrontend&) = delete;
  TerminalFrontend& operator=(const TerminalFrontend&) = delete;

  Machine& machine() override { return machine_; }
  void present() override;
  void restore() override;

  TerminalKeyboard& keyboard() { return keyboard_; }
  ColourDepth depth() const { return display_.depth(); }

 private:
  bool host_ends_run();

  TextScreen screen_;
  TerminalDisplay display_;
  SignalRelay relay_;
  TerminalKeyboard keyboard_;
  LazySpeaker speaker_;
  BurstBeepSpeaker burst_speaker_;
  SystemTimeSource time_;
  RunClockSetting clock_setting_;
  CourseClock clock_;
  PosixPrograms posix_programs_;
  TerminalPrograms programs_;
  Machine machine_;
};

}  // namespace zeft::platform
