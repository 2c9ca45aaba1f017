#include "platform/audio/sdl_speaker.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/audio/square_wave.h"
#include "platform/music.h"

namespace zeft::platform {

namespace {

// Audio libraries below SDL (ALSA above all) print their complaints straight to the standard
// error, which is the learner's screen while the course runs. They are silenced while SDL opens
// and closes audio.
class QuietStderr {
 public:
  QuietStderr() {
    saved_ = ::dup(STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    if (null >= 0) ::close(null);
  }
  ~QuietStderr() {
    if (saved_ >= 0) {
      ::dup2(saved_, STDERR_FILENO);
      ::close(saved_);
    }
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

void no_log(void*, int, SDL_LogPriority, const char*) {}

void sleep_s(double seconds) {
  if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

}  // namespace

SdlSpeaker::SdlSpeaker(std::function<void()> bell, std::function<void()> before_sound)
    : bell_(std::move(bell)), before_sound_(std::move(before_sound)) {}

SdlSpeaker::~SdlSpeaker() {
  if (audio_ == Audio::ready) {
    QuietStderr quiet;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

bool SdlSpeaker::start_audio() {
  if (audio_ == Audio::untried) {
    SDL_LogSetOutputFunction(no_log, nullptr);
    // The front-ends handle SIGINT and SIGTERM themselves (the learner's place is kept first).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    QuietStderr quiet;
    audio_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 ? Audio::ready : Audio::unavailable;
  }
  return audio_ == Audio::ready;
}

void SdlSpeaker::prepare() {
  // On a thread of SDL's own: SDL keeps per-thread data (its error text, which a failed driver
  // probe sets) and frees it only when one of its own threads ends.
  SDL_Thread* thread = SDL_CreateThread(
      [](void* self) { return static_cast<SdlSpeaker*>(self)->start_audio() ? 0 : 1; }, "zeft-audio", this);
  if (thread != nullptr) SDL_WaitThread(thread, nullptr);
  else start_audio();
}

bool SdlSpeaker::sound(std::span<const std::int16_t> samples) {
  if (!start_audio()) return false;

  // The device is opened for each sound and closed after it: an open device keeps SDL's audio
  // thread waking every buffer, and the course must use no processor while the learner thinks.
  SDL_AudioSpec want{};
  want.freq = speaker_sample_rate_hz;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 1024;
  SDL_AudioSpec have{};
  SDL_AudioDeviceID device = 0;
  {
    QuietStderr quiet;
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  }
  if (device == 0) {
    audio_ = Audio::unavailable;
    QuietStderr quiet;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }

  const auto bytes = static_cast<Uint32>(samples.size_bytes());
  if (bytes > 0) SDL_QueueAudio(device, samples.data(), bytes);
  SDL_PauseAudioDevice(device, 0);
  const double length_s = static_cast<double>(samples.size()) / speaker_sample_rate_hz;
  sleep_s(length_s);
  // A device that stalls (unplugged, say) must not hold the course: give it a second more at most.
  const Uint64 give_up_ms = SDL_GetTicks64() + 1000;
  while (SDL_GetQueuedAudioSize(device) > 0 && SDL_GetTicks64() < give_up_ms) SDL_Delay(2);
  // The device's own buffer still holds the last piece of the sound.
  sleep_s(static_cast<double>(have.samples) / (have.freq > 0 ? have.freq : speaker_sample_rate_hz));
  QuietStderr quiet;
  SDL_CloseAudioDevice(device);
  return true;
}

void SdlSpeaker::beep() {
  if (before_sound_) before_sound_();
  const Note tone{beep_freq_hz, beep_duration_s, 0};
  if (sound(square_wave(std::span(&tone, 1)))) return;
  if (bell_) bell_();
  sleep_s(beep_duration_s);
}

void SdlSpeaker::play(std::string_view tune) {
  if (before_sound_) before_sound_();
  const Melody melody = parse_music(tune);
  if (!melody.ok() || melody.notes.empty()) return;
  if (sound(square_wave(melody.notes))) return;
  sleep_s(melody.duration_s());
}

}  // namespace zeft::platform
