#include "platform/audio/sdl_speaker.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

#include "platform/audio/square_wave.h"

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

// The threads of this process (0 where /proc does not tell).
int thread_count() {
  std::error_code error;
  int count = 0;
  for (std::filesystem::directory_iterator it("/proc/self/task", error), end; !error && it != end;
       it.increment(error)) {
    ++count;
  }
  return count;
}

void stop_audio() {
  QuietStderr quiet;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace

SdlSpeaker::SdlSpeaker(std::function<void()> bell, std::function<void()> before_sound)
    : SquareWaveSpeaker(std::move(bell), std::move(before_sound)) {}

SdlSpeaker::~SdlSpeaker() {
  wait_stopped();
  if (started_) stop_audio();
}

bool SdlSpeaker::start_audio() {
  // Without a device the stop under way is left to finish.
  if (audio_ == Audio::unavailable) return false;
  wait_stopped();
  if (started_) return true;
  if (audio_ == Audio::untried) {
    SDL_LogSetOutputFunction(no_log, nullptr);
    // The front-ends handle SIGINT and SIGTERM themselves (the learner's place is kept first).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  } else {
    // Started again between sounds: the driver found the first time, without probing the others.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver_.c_str(), SDL_HINT_OVERRIDE);
  }
  const int threads_before = thread_count();
  {
    QuietStderr quiet;
    started_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  }
  if (audio_ == Audio::untried) {
    audio_ = started_ ? Audio::ready : Audio::unavailable;
    if (started_) {
      const char* driver = SDL_GetCurrentAudioDriver();
      driver_ = driver != nullptr ? driver : "";
      // Some drivers keep a thread that watches for devices while audio is up (ALSA's wakes ten
      // times a second); the course must not wake while the learner thinks.
      stop_between_sounds_ = !driver_.empty() && thread_count() > threads_before;
    }
  }
  return started_;
}

void SdlSpeaker::rest_audio() {
  if (!started_ || !stop_between_sounds_) return;
  // Audio stops only once no sound has come for a while: a sound soon after another (a wrong key
  // right after the feedback's tune) finds it running, and a stop rarely stands in a sound's way.
  // Stopping waits for the driver's watcher to end its current sleep (up to a tenth of a second
  // with ALSA), so it runs on a thread of its own, not on the sound's caller.
  {
    const std::lock_guard lock(rest_mutex_);
    rest_cancelled_ = false;
  }
  rester_ = SDL_CreateThread(
      [](void* self) {
        auto* speaker = static_cast<SdlSpeaker*>(self);
        {
          std::unique_lock lock(speaker->rest_mutex_);
          const auto quiet = std::chrono::duration<double>(audio_rests_after_s);
          if (speaker->rest_woken_.wait_for(lock, quiet, [speaker] { return speaker->rest_cancelled_; })) return 0;
        }
        stop_audio();
        speaker->started_ = false;
        return 0;
      },
      "zeft-audio-rest", this);
  if (rester_ == nullptr) {
    stop_audio();
    started_ = false;
  }
}

void SdlSpeaker::wait_stopped() {
  if (rester_ == nullptr) return;
  {
    const std::lock_guard lock(rest_mutex_);
    rest_cancelled_ = true;
  }
  rest_woken_.notify_one();
  // Returns at once while the rest waits; only a stop already under way is waited for.
  SDL_WaitThread(rester_, nullptr);
  rester_ = nullptr;
}

void SdlSpeaker::prepare() {
  // On a thread of SDL's own: SDL keeps per-thread data (its error text, which a failed driver
  // probe sets) and frees it only when one of its own threads ends. The drivers are probed there,
  // and audio rests again at once where it would keep a thread awake.
  SDL_Thread* thread = SDL_CreateThread(
      [](void* self) {
        auto* speaker = static_cast<SdlSpeaker*>(self);
        const bool started = speaker->start_audio();
        if (started && speaker->stop_between_sounds_) {
          speaker->started_ = false;
          stop_audio();
        }
        return started ? 0 : 1;
      },
      "zeft-audio", this);
  if (thread != nullptr) {
    SDL_WaitThread(thread, nullptr);
  } else {
    start_audio();
    rest_audio();
  }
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
    // No device, for good: audio stops, off this caller where the stop waits for the driver's
    // watcher (up to a tenth of a second), so that the tune keeps its time in silence.
    if (stop_between_sounds_) {
      rest_audio();
    } else {
      started_ = false;
      stop_audio();
    }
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
  {
    QuietStderr quiet;
    SDL_CloseAudioDevice(device);
  }
  rest_audio();
  return true;
}

}  // namespace zeft::platform
