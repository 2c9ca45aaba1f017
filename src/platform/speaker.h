// The PC speaker: a beep, and tunes in the music-macro notation played in the foreground.
#pragma once

#include <string_view>

namespace zeft::platform {

inline constexpr double beep_freq_hz = 800.0;
inline constexpr double beep_duration_s = 0.25;

class Speaker {
 public:
  virtual ~Speaker() = default;
  // A short tone of 800 Hz; returns when it has sounded.
  virtual void beep() = 0;
  // Plays `tune` (music-macro notation) and returns when it has sounded. A malformed tune plays
  // nothing.
  virtual void play(std::string_view tune) = 0;
  // Readies the way to the sound device, so that the first sound starts on time. Runs while no
  // sound plays (a loader may run it on its own thread); a speaker with nothing to ready ignores it.
  virtual void prepare() {}
};

}  // namespace zeft::platform
