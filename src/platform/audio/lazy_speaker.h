// The PC speaker of the programs: ALSA's, or the one of the course's SDL library where a sound
// server runs, an SDL driver is asked for by name, or ALSA's device does not open. A program that
// never sounds maps neither; a program that shows its screen loads one on a helper thread
// meanwhile (prepare()), so that the first tune starts with its feedback instead of after the
// libraries and the audio drivers have loaded. When neither loads, or no audio device could open,
// the speaker behaves as the SDL speaker does without an audio device: a beep rings the bell, a
// tune keeps its time in silence.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "platform/speaker.h"

namespace zeft::platform {

// The way to a device that could open on this machine, told without loading an audio stack (SDL's
// is about 6 MB and 50 files).
enum class AudioWay {
  none,  // nothing to sound on: the bell and silence
  // ALSA itself (a sound card's nodes, or an ALSA configuration, which can name a device of a
  // plugin); SDL where ALSA's device does not open
  alsa,
  // SDL, which speaks to a sound server itself and keeps its connection between sounds: a server's
  // socket, an OSS device, or an SDL driver or a server asked for by name
  sdl,
};

// `setting` reads the environment; `root` is "/" but for tests.
AudioWay audio_way(const std::function<const char*(const char*)>& setting, const std::filesystem::path& root = "/");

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
  // open (audio_way); returns at once. The
  // helper touches neither the screen nor the keyboard. Without it the first sound loads.
  void prepare() override;
  // Waits for the helper, if one runs (before the process is replaced or ends, so that no load is
  // cut off halfway).
  void finish_preparing();

  // Whether a loaded speaker (ALSA's or the library's) sounds the beeps and tunes (known after the
  // first sound, or after finish_preparing()).
  bool loaded() const { return sound_ != nullptr; }

 private:
  Speaker* sound();
  // Whether a device may open; also chooses whether ALSA is tried first.
  bool worth_loading();
  void load();

  std::filesystem::path module_;
  std::function<void()> bell_;
  std::function<void()> before_sound_;
  std::string alsa_device_;  // ALSA's device to try first; empty: SDL's alone
  bool tried_ = false;
  std::unique_ptr<Speaker> sound_;
  std::thread loader_;
};

}  // namespace zeft::platform
