#include "platform/audio/alsa_speaker.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>
#include <utility>

#include "platform/audio/square_wave.h"

namespace zeft::platform {

namespace {

using Clock = std::chrono::steady_clock;

// About the buffer SDL would keep (1024 samples): short enough that a sound ends on time, long
// enough that a busy machine does not break it up.
constexpr unsigned buffer_us = 25000;

Clock::duration seconds(double s) {
  return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s));
}

}  // namespace

std::unique_ptr<AlsaSpeaker> AlsaSpeaker::open(const std::string& device, std::function<void()> bell) {
  const alsa::Library* library = alsa::library();
  if (library == nullptr) return nullptr;
  std::unique_ptr<AlsaSpeaker> speaker(new AlsaSpeaker(*library, device, std::move(bell)));
  // The first opening reads ALSA's configuration and loads its plugins (the slow part); each
  // opening after it takes a few microseconds.
  alsa::Pcm* pcm = speaker->open_device();
  if (pcm == nullptr) return nullptr;
  library->pcm_close(pcm);
  return speaker;
}

AlsaSpeaker::AlsaSpeaker(const alsa::Library& library, std::string device, std::function<void()> bell)
    : SquareWaveSpeaker(std::move(bell), {}), library_(library), device_(std::move(device)) {}

alsa::Pcm* AlsaSpeaker::open_device() const {
  alsa::Pcm* pcm = nullptr;
  // Without blocking: a device that stalls must not hold the course.
  if (library_.pcm_open(&pcm, device_.c_str(), alsa::playback, alsa::non_blocking) < 0) return nullptr;
  // Resampled by ALSA where the device cannot take the speaker's rate.
  if (library_.pcm_set_params(pcm, alsa::format_s16_le, alsa::access_interleaved, 1, speaker_sample_rate_hz, 1,
                              buffer_us) < 0) {
    library_.pcm_close(pcm);
    return nullptr;
  }
  return pcm;
}

bool AlsaSpeaker::sound(std::span<const std::int16_t> samples) {
  if (!available_) return false;
  const auto start = Clock::now();
  alsa::Pcm* pcm = open_device();
  if (pcm == nullptr) {
    available_ = false;  // gone (unplugged, say): the bell and silence from now on
    return false;
  }
  const double length_s = static_cast<double>(samples.size()) / speaker_sample_rate_hz;
  // A device that stops taking samples gets a second past the sound's length, no more.
  const auto give_up = start + seconds(length_s + 1.0);
  std::size_t written = 0;
  while (written < samples.size() && Clock::now() < give_up) {
    const long n = library_.pcm_writei(pcm, samples.data() + written, samples.size() - written);
    if (n == -EAGAIN) {
      library_.pcm_wait(pcm, 10);
    } else if (n < 0) {
      // An underrun (the machine was busy) is mended; anything else ends the sound here.
      if (library_.pcm_recover(pcm, static_cast<int>(n), 1) < 0) break;
    } else {
      written += static_cast<std::size_t>(n);
    }
  }
  // A sound shorter than the buffer has not filled it, and ALSA starts a device only then.
  library_.pcm_start(pcm);
  // The sound keeps its length even where the device takes samples faster than it plays them.
  std::this_thread::sleep_until(start + seconds(length_s));
  // The device's buffer still holds the end of the sound.
  long left = 0;
  while (Clock::now() < give_up && library_.pcm_delay(pcm, &left) == 0 && left > 0)
    sleep_s(std::min(static_cast<double>(left) / speaker_sample_rate_hz, 0.01));
  library_.pcm_drop(pcm);
  library_.pcm_close(pcm);
  return true;
}

}  // namespace zeft::platform
