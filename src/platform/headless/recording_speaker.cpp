/*
 * Appends one event per request in call order, and derives both the beep count and the tune list
 * from that single log, so clearing it resets both.
 */
#include "platform/headless/recording_speaker.h"

namespace zeft::platform {

void RecordingSpeaker::beep() { events_.push_back(SoundEvent{SoundEvent::Kind::beep, {}, {}}); }

void RecordingSpeaker::play(std::string_view tune) {
  // A tune that fails to parse is logged too, with the error in its melody.
  events_.push_back(SoundEvent{SoundEvent::Kind::tune, std::string(tune), parse_music(tune)});
}

int RecordingSpeaker::beeps() const {
  int n = 0;
  for (const auto& e : events_) n += e.kind == SoundEvent::Kind::beep ? 1 : 0;
  return n;
}

std::vector<std::string> RecordingSpeaker::tunes() const {
  std::vector<std::string> out;
  for (const auto& e : events_) {
    if (e.kind == SoundEvent::Kind::tune) out.push_back(e.tune);
  }
  return out;
}

}  // namespace zeft::platform
