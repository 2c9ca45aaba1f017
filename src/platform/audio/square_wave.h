// Notes turned into the samples a PC speaker would make: a square wave of each note's frequency
// for its sounding time, then silence. Pure, so that tests can count the waves.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/music.h"

namespace zeft::platform {

inline constexpr int speaker_sample_rate_hz = 44100;
// Loud enough to hear, well below full scale: a square wave at full scale is harsh.
inline constexpr std::int16_t speaker_amplitude = 6000;

// Signed 16-bit mono samples at `sample_rate_hz`. A rest, or a frequency above half the sample
// rate (which cannot be made), is silence of the note's whole length.
std::vector<std::int16_t> square_wave(std::span<const Note> notes, int sample_rate_hz = speaker_sample_rate_hz,
                                      std::int16_t amplitude = speaker_amplitude);

}  // namespace zeft::platform
