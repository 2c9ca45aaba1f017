// The PC speaker of the course's SDL library. A program that never sounds never maps SDL; a
// program that shows its screen loads it on a helper thread meanwhile (prepare()), so that the
// first tune starts with its feedback instead of after the library and the audio drivers have
// loaded. When the library does not load, or no audio device could open, the speaker behaves as
// the SDL speaker does without an audio device: a beep rings the bell, a tune keeps its time in
// silence.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>
#include <thread>

#include "platform/speaker.h"

namespace zeft::platform {

// Whether an audio device could open on this machine, told without loading the audio stack (about
// 6 MB and 50 files): a sound card's device nodes, a sound server's socket, an ALSA configuration
// (which can name a device of a plugin), or a driver or server asked for by name. `setting` reads
// the environment; `root` is "/" but for tests.
bool audio_device_may_open(const std::function<const char*(const char*)>& setting,
                           const std::filesystem::path& root = "/");

class LazySpeaker : public Speaker {
 public:
  // `module` is the library's file (sdl_module_path() in the programs); `bell` and `before_sound`
  // as for the SDL speaker.
  LazySpeaker(std::filesystem::path module, std::function<void()> bell, std::function<void()> before_sound = {});
  ~LazySpeaker() override;
  LazySpeaker(const LazySpeaker&) = delete;
  LazySpeaker& operator=(const LazySpeaker&) = delete;

  void beep() override;
  void play(std::string_view tune) override;
  // Loads the library and readies its audio on a helper thread, once, where an audio device could
  // open (audio_device_may_open); returns at once. The
  // helper touches neither the screen nor the keyboard. Without it the first sound loads.
  void prepare() override;
  // Waits for the helper, if one runs (before the process is replaced or ends, so that no load is
  // cut off halfway).
  void finish_preparing();

  // Whether the library's speaker sounds the beeps and tunes (known after the first sound, or
  // after finish_preparing()).
  bool loaded() const { return sound_ != nullptr; }

 private:
  Speaker* sound();
  static bool worth_loading();
  void load();

  std::filesystem::path module_;
  std::function<void()> bell_;
  std::function<void()> before_sound_;
  bool tried_ = false;
  std::unique_ptr<Speaker> sound_;
  std::thread loader_;
};

}  // namespace zeft::platform
