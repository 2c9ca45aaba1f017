#include "platform/audio/lazy_speaker.h"

#include <chrono>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/music.h"
#include "platform/posix/sdl_module.h"

namespace zeft::platform {

namespace {

void sleep_s(double seconds) {
  if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

}  // namespace

LazySpeaker::LazySpeaker(std::filesystem::path module, std::function<void()> bell, std::function<void()> before_sound)
    : module_(std::move(module)), bell_(std::move(bell)), before_sound_(std::move(before_sound)) {}

LazySpeaker::~LazySpeaker() { finish_preparing(); }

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
    load();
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
