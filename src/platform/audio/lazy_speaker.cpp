#include "platform/audio/lazy_speaker.h"

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/audio/alsa_speaker.h"
#include "platform/audio/square_wave_speaker.h"
#include "platform/posix/sdl_module.h"

namespace zeft::platform {

namespace {

bool is_there(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

// `absolute` below `root`.
std::filesystem::path under(const std::filesystem::path& root, const std::filesystem::path& absolute) {
  return root / absolute.relative_path();
}

}  // namespace

AudioWay audio_way(const std::function<const char*(const char*)>& setting, const std::filesystem::path& root) {
  auto set = [&](const char* name) {
    const char* value = setting(name);
    return value != nullptr && *value != '\0';
  };
  // A driver or server named by the learner (or a test) is SDL's to reach, as asked.
  for (const char* name : {"SDL_AUDIODRIVER", "SDL_AUDIO_DRIVER", "PULSE_SERVER", "JACK_DEFAULT_SERVER"})
    if (set(name)) return AudioWay::sdl;
  // The system's and the learner's sound servers (PipeWire, PulseAudio, sndio); OSS devices.
  for (const char* path :
       {"/run/pulse/native", "/var/run/pulse/native", "/run/sndiod", "/tmp/sndiod", "/dev/dsp", "/dev/audio"})
    if (is_there(under(root, path))) return AudioWay::sdl;
  std::vector<std::filesystem::path> runtime;
  if (set("XDG_RUNTIME_DIR")) runtime.emplace_back(setting("XDG_RUNTIME_DIR"));
  runtime.push_back(std::filesystem::path("/run/user") / std::to_string(::getuid()));
  for (const auto& dir : runtime)
    for (const char* socket : {"pipewire-0", "pulse/native"})
      if (is_there(under(root, dir / socket))) return AudioWay::sdl;
  // ALSA: a device or a configuration named, sound cards, the system's or the learner's configuration.
  for (const char* name : {"AUDIODEV", "ALSA_CONFIG_PATH"})
    if (set(name)) return AudioWay::alsa;
  for (const char* path : {"/dev/snd", "/etc/asound.conf"})
    if (is_there(under(root, path))) return AudioWay::alsa;
  if (set("HOME") && is_there(under(root, std::filesystem::path(setting("HOME")) / ".asoundrc"))) return AudioWay::alsa;
  return AudioWay::none;
}

LazySpeaker::LazySpeaker(std::filesystem::path module, std::function<void()> bell, std::function<void()> before_sound)
    : module_(std::move(module)), bell_(std::move(bell)), before_sound_(std::move(before_sound)) {}

LazySpeaker::~LazySpeaker() { finish_preparing(); }

// Without a device the library's speaker would only ring the bell and keep silence, as this one
// does without it. Read on the caller's thread: the environment is not read beside its changes.
bool LazySpeaker::worth_loading() {
  const AudioWay way = audio_way([](const char* name) { return std::getenv(name); });
  alsa_device_.clear();
  if (way == AudioWay::alsa) {
    // The device SDL's ALSA driver would open.
    const char* device = std::getenv("AUDIODEV");
    alsa_device_ = device != nullptr && *device != '\0' ? device : "default";
  }
  return way != AudioWay::none;
}

void LazySpeaker::load() {
  // ALSA alone costs about a fifth of the memory of SDL and the libraries below it.
  if (!alsa_device_.empty()) {
    if (auto alsa = AlsaSpeaker::open(alsa_device_, bell_)) {
      sound_ = std::move(alsa);
      return;
    }
  }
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
  beep_in_silence(bell_);
}

void LazySpeaker::play(std::string_view tune) {
  if (before_sound_) before_sound_();
  if (Speaker* speaker = sound()) return speaker->play(tune);
  play_in_silence(tune);
}

}  // namespace zeft::platform
