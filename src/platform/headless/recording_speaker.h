// A speaker that sounds nothing and records what it was asked to sound.
#pragma once

#include <string>
#include <vector>

#include "platform/music.h"
#include "platform/speaker.h"

namespace zeft::platform {

struct SoundEvent {
  enum class Kind { beep, tune };
  Kind kind = Kind::beep;
  std::string tune;  // kind tune: the notation as given
  Melody melody;     // kind tune: what it parsed into
};

class RecordingSpeaker : public Speaker {
 public:
  void beep() override;
  void play(std::string_view tune) override;

  const std::vector<SoundEvent>& events() const { return events_; }
  int beeps() const;
  // The tunes played, in order, as their notation.
  std::vector<std::string> tunes() const;
  void clear() { events_.clear(); }

 private:
  std::vector<SoundEvent> events_;
};

}  // namespace zeft::platform
