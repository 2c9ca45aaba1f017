#include "platform/audio/square_wave.h"

namespace zeft::platform {

namespace {

std::size_t samples_for(double seconds, int sample_rate_hz) {
  if (!(seconds > 0)) return 0;
  // Rounded to the nearest sample by hand: the programs that sound through ALSA link no libm.
  // By hand, not lround: the programs link no mathematics library. The value is never negative.
  return static_cast<std::size_t>(seconds * sample_rate_hz + 0.5);  // NOLINT(bugprone-incorrect-roundings)
}

}  // namespace

std::vector<std::int16_t> square_wave(std::span<const Note> notes, int sample_rate_hz, std::int16_t amplitude) {
  std::vector<std::int16_t> out;
  const auto high = amplitude;
  const auto low = static_cast<std::int16_t>(-amplitude);
  for (const auto& note : notes) {
    const std::size_t sound = samples_for(note.sound_s, sample_rate_hz);
    const std::size_t silence = samples_for(note.silence_s, sample_rate_hz);
    const bool audible = note.freq_hz > 0 && note.freq_hz < sample_rate_hz / 2.0;
    if (!audible) {
      out.insert(out.end(), sound + silence, 0);
      continue;
    }
    // A phase accumulator keeps the frequency exact even when a period is not a whole number of
    // samples; every note starts on the rising half, as the speaker cone would.
    const double step = note.freq_hz / sample_rate_hz;
    double phase = 0;
    for (std::size_t i = 0; i < sound; ++i) {
      out.push_back(phase < 0.5 ? high : low);
      phase += step;
      if (phase >= 1.0) phase -= 1.0;
    }
    out.insert(out.end(), silence, 0);
  }
  return out;
}

}  // namespace zeft::platform
