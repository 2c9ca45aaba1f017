#include "platform/audio/lazy_speaker.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/music.h"
#include "platform/posix/sdl_module.h"

namespace zeft::platform {

namespace {

void sleep_s(double seconds) {
  if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

bool is_there(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

// `absolute` below `root`.
std::filesystem::path under(const std::filesystem::path& root, const std::filesystem::path& absolute) {
  return root / absolute.relative_path();
}

}  // namespace

bool audio_device_may_open(const std::function<const char*(const char*)>& setting, const std::filesystem::path& root) {
  auto set = [&](const char* name) {
    const char* value = setting(name);
    return value != nullptr && *value != '\0';
  };
  // A driver, device, server or configuration named by the learner (or a test) is tried as asked.
  for (const char* name :
       {"SDL_AUDIODRIVER", "SDL_AUDIO_DRIVER", "AUDIODEV", "PULSE_SERVER", "ALSA_CONFIG_PATH", "JACK_DEFAULT_SERVER"})
    if (set(name)) return true;
  // Sound cards (ALSA, OSS) and the system's sound servers.
  for (const char* path : {"/dev/snd", "/dev/dsp", "/dev/audio", "/etc/asound.conf", "/run/pulse/native",
                           "/var/run/pulse/native", "/run/sndiod", "/tmp/sndiod"})
    if (is_there(under(root, path))) return true;
  // The learner's sound server (PipeWire, PulseAudio) and ALSA configuration.
  std::vector<std::filesystem::path> runtime;
  if (set("XDG_RUNTIME_DIR")) runtime.emplace_back(setting("XDG_RUNTIME_DIR"));
  runtime.push_back(std::filesystem::path("/run/user") / std::to_string(::getuid()));
  for (const auto& dir : runtime)
    for (const char* socket : {"pipewire-0", "pulse/native"})
      if (is_there(under(root, dir / socket))) return true;
  if (set("HOME") && is_there(under(root, std::filesystem::path(setting("HOME")) / ".asoundrc"))) return true;
  return false;
}

LazySpeaker::LazySpeaker(std::filesystem::path module, std::function<void()> bell, std::function<void()> before_sound)
    : module_(std::move(module)), bell_(std::move(bell)), before_sound_(std::move(before_sound)) {}

LazySpeaker::~LazySpeaker() { finish_preparing(); }

// Without a device the library's speaker would only ring the bell and keep silence, as this one
// does without it. Read on the caller's thread: the environment is not read beside its changes.
bool LazySpeaker::worth_loading() {
  return audio_device_may_open([](const char* name) { return std::getenv(name); });
}

void LazySpeaker::load() {
  std::string error;
  void* entry = sdl_module_entry(module_, "zeft_make_speaker", error);
  if (entry == nullptr) return;
  // The screen is shown here, before the library loads, not by the library's speaker.
  const SpeakerHooks hooks{bell_, {}};
  std::unique_ptr<Speaker> speaker(reinterpret_cast<decltype(&zeft_make_speaker)>(entry)(&hooks));
  speaker->prepare();
  sound_ = std::move(speaker);
}

void LazySpeaker::prepare() {
  if (tried_) return;
  tried_ = true;
  if (!worth_loading()) return;
  try {
    loader_ = std::thread([this] {
      // Whatever fails here leaves the speaker as a library that did not load would.
      try {
        load();
      } catch (...) {
        sound_.reset();
      }
    });
  } catch (const std::system_error&) {
    tried_ = false;  // no thread to be had: the first sound loads
  }
}

void LazySpeaker::finish_preparing() {
  if (loader_.joinable()) loader_.join();
}

Speaker* LazySpeaker::sound() {
  finish_preparing();
  if (!tried_) {
    tried_ = true;
    if (worth_loading()) load();
  }
  return sound_.get();
}

void LazySpeaker::beep() {
  if (before_sound_) before_sound_();
  if (Speaker* speaker = sound()) return speaker->beep();
  if (bell_) bell_();
  sleep_s(beep_duration_s);
}

void LazySpeaker::play(std::string_view tune) {
  if (before_sound_) before_sound_();
  if (Speaker* speaker = sound()) return speaker->play(tune);
  const Melody melody = parse_music(tune);
  if (melody.ok()) sleep_s(melody.duration_s());
}

}  // namespace zeft::platform
