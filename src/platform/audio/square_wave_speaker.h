// What the speakers that play square waves share: a beep and a tune made into samples for a
// device, and where the device does not take them, the bell for a beep and silence that keeps a
// tune's time, so that the course's pacing stays the same.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <utility>

#include "platform/speaker.h"

namespace zeft::platform {

void sleep_s(double seconds);

// Without a device: a beep rings `bell` (if any) and takes its time; a tune keeps its time.
void beep_in_silence(const std::function<void()>& bell);
void play_in_silence(std::string_view tune);

class SquareWaveSpeaker : public Speaker {
 public:
  void beep() final;
  void play(std::string_view tune) final;

 protected:
  // `bell` rings a beep that no device took; `before_sound` runs before every beep and tune (a
  // front-end shows its screen there, so the learner sees what the sound answers).
  SquareWaveSpeaker(std::function<void()> bell, std::function<void()> before_sound)
      : bell_(std::move(bell)), before_sound_(std::move(before_sound)) {}

 private:
  // Plays `samples` and returns when they have sounded; false when no device took them.
  virtual bool sound(std::span<const std::int16_t> samples) = 0;

  std::function<void()> bell_;
  std::function<void()> before_sound_;
};

}  // namespace zeft::platform
