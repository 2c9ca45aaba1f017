// The headless front-end: a whole machine for tests and tools, with the screen kept in memory, keys
// from a key script, sounds and program starts recorded, and a clock under the caller's control
// (it also advances by the poll period with every poll the program spends).
#pragma once

#include <filesystem>

#include "platform/course_clock.h"
#include "platform/headless/recording_programs.h"
#include "platform/headless/recording_speaker.h"
#include "platform/headless/script_keyboard.h"
#include "platform/machine.h"
#include "platform/text_screen.h"

namespace zeft::platform {

class ManualTimeSource : public TimeSource {
 public:
  std::int64_t now_local_ms() override { return now_us_ / 1000; }
  void set(const DateTime& t) { now_us_ = to_local_ms(t) * 1000; }
  void advance_ms(std::int64_t ms) { now_us_ += ms * 1000; }
  void advance_us(std::int64_t us) { now_us_ += us; }

 private:
  // Noon, Monday 1 January 1990, unless a test says otherwise.
  std::int64_t now_us_ = to_local_ms(DateTime{1990, 1, 1, 12, 0, 0, 0}) * 1000;
};

class HeadlessMachine {
 public:
  explicit HeadlessMachine(std::filesystem::path directory = ".", bool monochrome_adapter = false);
  HeadlessMachine(const HeadlessMachine&) = delete;
  HeadlessMachine& operator=(const HeadlessMachine&) = delete;

  Machine& machine() { return machine_; }
  TextScreen& screen() { return screen_; }
  ScriptKeyboard& keyboard() { return keyboard_; }
  RecordingSpeaker& speaker() { return speaker_; }
  ManualTimeSource& time() { return time_; }
  CourseClock& clock() { return clock_; }
  RecordingPrograms& programs() { return programs_; }

 private:
  TextScreen screen_;
  ScriptKeyboard keyboard_;
  RecordingSpeaker speaker_;
  ManualTimeSource time_;
  CourseClock clock_{time_};
  RecordingPrograms programs_;
  Machine machine_;
};

}  // namespace zeft::platform
