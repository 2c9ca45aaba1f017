// The speaker as the course hears it through an interactive front-end: a flood of keys (a paste
// far larger than the type-ahead buffer) would have every refused key beep for a quarter of a
// second, and the course would stay deaf for minutes. While a flood lasts, the first beep sounds
// (the type-ahead keyboard asks for it as the buffer fills) and the rest are dropped at once, so
// that the flood is worked through quickly and answered by one beep.
#pragma once

#include <functional>
#include <string_view>

#include "platform/speaker.h"

namespace zeft::platform {

class BurstBeepSpeaker : public Speaker {
 public:
  // `in_flood` tells whether keys are arriving faster than the type-ahead buffer takes them.
  BurstBeepSpeaker(Speaker& speaker, std::function<bool()> in_flood)
      : speaker_(speaker), in_flood_(std::move(in_flood)) {}

  void beep() override;
  // Tunes are the answers' feedback and always sound.
  void play(std::string_view tune) override { speaker_.play(tune); }

 private:
  Speaker& speaker_;
  std::function<bool()> in_flood_;
  bool beeped_in_flood_ = false;
};

}  // namespace zeft::platform
