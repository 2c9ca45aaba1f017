// The tunes of the course are data (a jump descriptor's tune, the drills' own): whatever the
// notation, the parser gives notes a speaker can play, or a refusal that points into the tune.
#include <cmath>
#include <string>

#include "harnesses.h"
#include "platform/music.h"

namespace zeft::fuzz {

void fuzz_music_notation(Input data) {
  const std::string tune(reinterpret_cast<const char*>(data.data()), data.size());
  const platform::Melody melody = platform::parse_music(tune);
  if (!melody.ok() && melody.error_pos > tune.size()) broken("a refusal points past the end of the tune");
  for (const platform::Note& note : melody.notes) {
    if (!std::isfinite(note.freq_hz) || !std::isfinite(note.sound_s) || !std::isfinite(note.silence_s))
      broken("a note with a time or frequency that is not a number");
    if (note.freq_hz < 0 || note.sound_s < 0 || note.silence_s < 0) broken("a note with a negative time or frequency");
    // The highest note of the notation (N84, B of octave 6) lies below 8 kHz.
    if (note.freq_hz > 8000) broken("a note above the notation's range");
  }
  if (!std::isfinite(melody.duration_s())) broken("a tune without a finite length");
}

}  // namespace zeft::fuzz
