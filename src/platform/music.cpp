/*
 * Turns a tune string into timed notes and computes their pitches. The parser reads one command
 * letter at a time: octave, length, tempo and articulation commands change state that later notes
 * use, while notes and pauses are appended to the melody. A refused argument sets the error
 * through fail() and comes back as false, on which run() discards the notes gathered so far, so a
 * melody has either an error or its complete notes.
 */
#include "platform/music.h"

#include <cctype>
#include <optional>

namespace zeft::platform {

double Melody::duration_s() const {
  double total = 0;
  for (const auto& n : notes) total += n.sound_s + n.silence_s;
  return total;
}

double note_frequency(int octave, int semitone) {
  // A of octave 2 is 440 Hz; each octave doubles it, in twelve equal steps. The steps are a table
  // and the octaves a doubling, so that the programs need no mathematics library at their start.
  static constexpr double step[12] = {1.0,
                                      1.0594630943592953,
                                      1.122462048309373,
                                      1.189207115002721,
                                      1.2599210498948732,
                                      1.3348398541700344,
                                      1.4142135623730951,
                                      1.4983070768766815,
                                      1.5874010519681994,
                                      1.681792830507429,
                                      1.7817974362806785,
                                      1.8877486253633868};
  // Steps up from the A at or below the note, and octaves from octave 2's A.
  int steps = semitone - 9;
  int octaves = octave - 2;
  // C of octave 2 is semitone 0, so steps is -9 and becomes 3, counted from the A an octave lower:
  // 440 * 1.1892 / 2 is about 261.6 Hz.
  if (steps < 0) {
    steps += 12;
    --octaves;
  }
  double f = 440.0 * step[steps];
  for (; octaves > 0; --octaves) f *= 2;
  for (; octaves < 0; ++octaves) f /= 2;
  return f;
}

namespace {

class MusicParser {
 public:
  explicit MusicParser(std::string_view tune) : tune_(tune) {}

  Melody run() {
    // Blanks go before the end test, so that trailing ones end the tune instead of being read as a
    // command.
    while (skip_blanks(), pos_ < tune_.size()) {
      const std::size_t start = pos_;
      const char c = upper(tune_[pos_++]);
      if (!command(c)) {
        // A helper that refused an argument has already left its message; only an unrecognised
        // character comes back without one.
        if (melody_.error.empty()) fail(start, std::string("unknown command '") + tune_[start] + "'");
        melody_.notes.clear();
        return melody_;
      }
    }
    return melody_;
  }

 private:
  // toupper is undefined for negative values, which a plain char above 127 may have, hence the
  // cast to unsigned char.
  static char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

  void skip_blanks() {
    while (pos_ < tune_.size() && tune_[pos_] == ' ') ++pos_;
  }

  bool fail(std::size_t at, std::string message) {
    melody_.error = std::move(message);
    melody_.error_pos = at;
    return false;
  }

  // A decimal number, if one follows.
  std::optional<long> number() {
    skip_blanks();
    if (pos_ >= tune_.size() || !std::isdigit(static_cast<unsigned char>(tune_[pos_]))) return std::nullopt;
    long value = 0;
    while (pos_ < tune_.size() && std::isdigit(static_cast<unsigned char>(tune_[pos_]))) {
      // Further digits are consumed but no longer counted, so the value stays below 1000000 and
      // cannot overflow. A long number such as 1234567 stops at 123456, which every range here
      // still refuses.
      if (value < 100000) value = value * 10 + (tune_[pos_] - '0');
      ++pos_;
    }
    return value;
  }

  // A number that must follow and lie within [low, high].
  bool required(char command, long low, long high, long& out) {
    const std::size_t at = pos_;
    const auto value = number();
    if (!value) return fail(at, std::string("'") + command + "' needs a number");
    if (*value < low || *value > high) {
      return fail(at, std::string("'") + command + "' takes " + std::to_string(low) + " to " + std::to_string(high) +
                          ", not " + std::to_string(*value));
    }
    out = *value;
    return true;
  }

  double dots() {
    double factor = 1.0;
    while (skip_blanks(), pos_ < tune_.size() && tune_[pos_] == '.') {
      factor *= 1.5;
      ++pos_;
    }
    return factor;
  }

  // Seconds of a note of length `length` (4 = a quarter note) at the current tempo.
  double seconds(long length, double factor) const {
    // At tempo 120 a quarter note lasts 4/4 * 60/120 = 0.5 s, and an eighth with one dot 0.25 *
    // 1.5 = 0.375 s.
    return (4.0 / static_cast<double>(length)) * (60.0 / static_cast<double>(tempo_)) * factor;
  }

  // Articulation only moves the border between tone and silence, so the beat is kept: 0.5 s at 7/8
  // gives 0.4375 s of tone and 0.0625 s of silence.
  void sound(double freq_hz, double total_s) {
    const double sounding = total_s * articulation_;
    melody_.notes.push_back(Note{freq_hz, sounding, total_s - sounding});
  }

  void rest(double total_s) { melody_.notes.push_back(Note{0, 0, total_s}); }

  bool command(char c) {
    long value = 0;
    switch (c) {
      case 'O':
        if (!required('O', 0, 6, value)) return false;
        octave_ = static_cast<int>(value);
        return true;
      case 'L':
        if (!required('L', 1, 64, value)) return false;
        length_ = value;
        return true;
      case 'T':
        if (!required('T', 32, 255, value)) return false;
        tempo_ = value;
        return true;
      case '<':
        if (octave_ > 0) --octave_;
        return true;
      case '>':
        if (octave_ < 6) ++octave_;
        return true;
      case 'P': {
        if (!required('P', 1, 64, value)) return false;
        rest(seconds(value, dots()));
        return true;
      }
      case 'N': {
        if (!required('N', 0, 84, value)) return false;
        // The number after N is a pitch, so the length is the one set by L, changed only by dots.
        const double total = seconds(length_, dots());
        if (value == 0) {
          rest(total);
        } else {
          // Note numbers start at 1 for C of octave 0. N46 gives n = 45, octave 3 and semitone 9,
          // an A of 880 Hz.
          const int n = static_cast<int>(value) - 1;
          sound(note_frequency(n / 12, n % 12), total);
        }
        return true;
      }
      case 'M': {
        skip_blanks();
        const std::size_t at = pos_;
        // A tune that ends right after M yields '\0' here, which the default case refuses.
        const char mode = pos_ < tune_.size() ? upper(tune_[pos_++]) : '\0';
        switch (mode) {
          case 'N':
            articulation_ = 7.0 / 8.0;
            return true;
          case 'L':
            articulation_ = 1.0;
            return true;
          case 'S':
            articulation_ = 3.0 / 4.0;
            return true;
          case 'F':
          case 'B':
            return true;
          default:
            return fail(at, "'M' must be followed by N, L, S, F or B");
        }
      }
      default:
        break;
    }
    // note() indexes its table by the letter, so nothing outside A to G may reach it.
    if (c < 'A' || c > 'G') return false;
    return note(c);
  }

  bool note(char letter) {
    // Semitones of C D E F G A B within the octave.
    static constexpr int semitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    const std::size_t at = pos_ - 1;
    int semitone = semitones[letter - 'A'];
    skip_blanks();
    if (pos_ < tune_.size() && (tune_[pos_] == '#' || tune_[pos_] == '+' || tune_[pos_] == '-')) {
      const bool sharp = tune_[pos_] != '-';
      // Only the black keys may be named as sharps or flats.
      const bool allowed = sharp ? (letter != 'E' && letter != 'B') : (letter != 'C' && letter != 'F');
      if (!allowed) return fail(at, std::string("there is no ") + letter + (sharp ? " sharp" : " flat"));
      // With B sharp and C flat refused above, the result stays within 0 to 11, and the octave
      // need not change.
      semitone += sharp ? 1 : -1;
      ++pos_;
    }
    // A length written after the letter holds for this note alone; length_ keeps the default for
    // the next ones.
    long length = length_;
    const std::size_t length_at = pos_;
    if (const auto given = number()) {
      if (*given < 1 || *given > 64) {
        return fail(length_at, "a note length must be 1 to 64, not " + std::to_string(*given));
      }
      length = *given;
    }
    sound(note_frequency(octave_, semitone), seconds(length, dots()));
    return true;
  }

  // A view of the caller's string, which must outlive the parser; parse_music() is done with it
  // before it returns.
  std::string_view tune_;
  std::size_t pos_ = 0;
  Melody melody_;
  int octave_ = 4;
  long length_ = 4;
  long tempo_ = 120;
  double articulation_ = 7.0 / 8.0;
};

}  // namespace

Melody parse_music(std::string_view tune) { return MusicParser(tune).run(); }

}  // namespace zeft::platform
