// The PC speaker through the SDL2 audio subsystem (no window): notes as square waves, played in
// the foreground. Without an audio device a beep rings the bell the front-end gives (a terminal's
// bell) and a tune keeps its time in silence, so the course's pacing stays the same.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <string>

#include "platform/audio/square_wave_speaker.h"

struct SDL_Thread;

namespace zeft::platform {

// Where the audio driver keeps a thread awake while audio is up, audio stops once this long has
// passed without a sound, and starts again at the next one.
inline constexpr double audio_rests_after_s = 2.0;

class SdlSpeaker : public SquareWaveSpeaker {
 public:
  // `bell` rings a beep when no audio device opens; `before_sound` runs before every beep and
  // tune (a front-end shows its screen there, so the learner sees what the sound answers).
  explicit SdlSpeaker(std::function<void()> bell, std::function<void()> before_sound = {});
  ~SdlSpeaker() override;
  SdlSpeaker(const SdlSpeaker&) = delete;
  SdlSpeaker& operator=(const SdlSpeaker&) = delete;

  // Probes SDL's audio drivers (the slow part of the first sound) and keeps the one that starts.
  void prepare() override;

  // Whether sounds reach an audio device. Decided at the first sound: a device that failed to open
  // once is not tried again (each try can cost the learner a noticeable pause).
  bool audio_available() const { return audio_ != Audio::unavailable; }

 private:
  enum class Audio { untried, ready, unavailable };

  bool sound(std::span<const std::int16_t> samples) override;
  // Starts SDL's audio subsystem if it is not running; whether it runs.
  bool start_audio();
  // After a sound, where the driver would keep a thread waking meanwhile: stops the audio
  // subsystem once audio_rests_after_s pass without another sound.
  void rest_audio();
  // Calls off a rest that has not begun, or waits for the stop under way.
  void wait_stopped();

  Audio audio_ = Audio::untried;
  bool started_ = false;
  bool stop_between_sounds_ = false;
  std::string driver_;
  SDL_Thread* rester_ = nullptr;
  std::mutex rest_mutex_;
  std::condition_variable rest_woken_;
  bool rest_cancelled_ = false;
};

}  // namespace zeft::platform
