// The PC speaker through the SDL2 audio subsystem (no window): notes as square waves, played in
// the foreground. Without an audio device a beep rings the bell the front-end gives (a terminal's
// bell) and a tune keeps its time in silence, so the course's pacing stays the same.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "platform/speaker.h"

namespace zeft::platform {

class SdlSpeaker : public Speaker {
 public:
  // `bell` rings a beep when no audio device opens; `before_sound` runs before every beep and
  // tune (a front-end shows its screen there, so the learner sees what the sound answers).
  explicit SdlSpeaker(std::function<void()> bell, std::function<void()> before_sound = {});
  ~SdlSpeaker() override;
  SdlSpeaker(const SdlSpeaker&) = delete;
  SdlSpeaker& operator=(const SdlSpeaker&) = delete;

  void beep() override;
  void play(std::string_view tune) override;
  // Starts SDL's audio subsystem (its drivers are probed there, the slow part of the first sound).
  void prepare() override;

  // Whether sounds reach an audio device. Decided at the first sound: a device that failed to open
  // once is not tried again (each try can cost the learner a noticeable pause).
  bool audio_available() const { return audio_ != Audio::unavailable; }

 private:
  enum class Audio { untried, ready, unavailable };

  // Plays `samples` and returns when they have sounded; false when no device could take them.
  bool sound(std::span<const std::int16_t> samples);
  bool start_audio();

  std::function<void()> bell_;
  std::function<void()> before_sound_;
  Audio audio_ = Audio::untried;
};

}  // namespace zeft::platform
