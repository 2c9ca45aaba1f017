/*
 * Beeps and tunes become one block of square-wave samples for the subclass's sound(), and when it
 * returns false the same time is spent sleeping instead.
 */
#include "platform/audio/square_wave_speaker.h"

#include <chrono>
#include <thread>

#include "platform/audio/square_wave.h"
#include "platform/music.h"

namespace zeft::platform {

void sleep_s(double seconds) {
  if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

void beep_in_silence(const std::function<void()>& bell) {
  if (bell) bell();
  sleep_s(beep_duration_s);
}

void play_in_silence(std::string_view tune) {
  const Melody melody = parse_music(tune);
  if (melody.ok()) sleep_s(melody.duration_s());
}

void SquareWaveSpeaker::beep() {
  if (before_sound_) before_sound_();
  const Note tone{beep_freq_hz, beep_duration_s, 0};
  if (!sound(square_wave(std::span(&tone, 1)))) beep_in_silence(bell_);
}

void SquareWaveSpeaker::play(std::string_view tune) {
  if (before_sound_) before_sound_();
  const Melody melody = parse_music(tune);
  // A tune that fails to parse or has no notes never reaches sound(), though before_sound_ has
  // already run.
  if (!melody.ok() || melody.notes.empty()) return;
  // sound() blocks while playing, so sleeping after a true result would double the tune's time.
  if (!sound(square_wave(melody.notes))) sleep_s(melody.duration_s());
}

}  // namespace zeft::platform
