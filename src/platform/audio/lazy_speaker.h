// The PC speaker of the course's SDL library, loaded at the first sound: a program that never
// sounds never maps SDL. When the library does not load, the speaker behaves as the SDL speaker
// does without an audio device: a beep rings the bell, a tune keeps its time in silence.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/speaker.h"

namespace zeft::platform {

class LazySpeaker : public Speaker {
 public:
  // `module` is the library's file (sdl_module_path() in the programs); `bell` and `before_sound`
  // as for the SDL speaker.
  LazySpeaker(std::filesystem::path module, std::function<void()> bell,
              std::function<void()> before_sound = {});
  ~LazySpeaker() override;
  LazySpeaker(const LazySpeaker&) = delete;
  LazySpeaker& operator=(const LazySpeaker&) = delete;

  void beep() override;
  void play(std::string_view tune) override;

  // Whether the library's speaker sounds the beeps and tunes (known after the first sound).
  bool loaded() const { return sound_ != nullptr; }

 private:
  Speaker* sound();

  std::filesystem::path module_;
  std::function<void()> bell_;
  std::function<void()> before_sound_;
  bool tried_ = false;
  std::unique_ptr<Speaker> sound_;
};

}  // namespace zeft::platform
