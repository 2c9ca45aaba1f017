// The PC music-macro notation (as PLAY takes it) parsed into notes the GW-BASIC way:
//   O n  octave 0-6 (default 4; O2 A is 440 Hz)     < >  octave down / up (kept within 0-6)
//   L n  default length 1-64 (default 4)             T n  tempo 32-255 quarter notes a minute (120)
//   A-G  a note, then # or + (sharp) or - (flat) on a black key only, a length 1-64, dots
//   N n  note number 0-84 (0 a rest), dots           P n  pause of length 1-64, dots
//   MN MS ML  normal (7/8 sounds), staccato (3/4), legato (all); MF MB accepted
// A dot makes a note 1.5 times longer, each further dot 1.5 times again; blanks are ignored.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zeft::platform {

struct Note {
  double freq_hz = 0;    // 0: a rest
  double sound_s = 0;    // how long the tone sounds
  double silence_s = 0;  // the silence after it
  friend bool operator==(const Note&, const Note&) = default;
};

struct Melody {
  std::vector<Note> notes;
  std::string error;          // empty when the tune was well formed
  std::size_t error_pos = 0;  // 0-based position of the character that was refused
  bool ok() const { return error.empty(); }
  double duration_s() const;
};

Melody parse_music(std::string_view tune);

// Frequency of semitone 0-11 (C to B) in octave 0-6 of the notation.
double note_frequency(int octave, int semitone);

}  // namespace zeft::platform
