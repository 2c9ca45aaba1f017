// The PC speaker straight through ALSA, without SDL and the many libraries below it: the course's
// way to sound where a sound card or an ALSA configuration leads to the device and neither a sound
// server nor an SDL driver is there to use (audio_way). Notes as square waves, played in the
// foreground. The device opens for each sound and closes after it, so that nothing of the
// audio path stays awake while the learner thinks.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "platform/audio/alsa_library.h"
#include "platform/audio/square_wave_speaker.h"

namespace zeft::platform {

class AlsaSpeaker : public SquareWaveSpeaker {
 public:
  // The speaker on ALSA's device `device` (a name of ALSA's configuration, "default" mostly), once
  // it has opened there; nullptr where the library is not installed or the device does not open,
  // so that another way to sound may be tried. `bell` rings a beep once the device is gone.
  static std::unique_ptr<AlsaSpeaker> open(const std::string& device, std::function<void()> bell);

 private:
  AlsaSpeaker(const alsa::Library& library, std::string device, std::function<void()> bell);

  // The device, set up for the speaker's samples; nullptr when it does not open.
  alsa::Pcm* open_device() const;
  // A device that failed to open once is not tried again.
  bool sound(std::span<const std::int16_t> samples) override;

  const alsa::Library& library_;
  std::string device_;
  bool available_ = true;
};

}  // namespace zeft::platform
