/*
 * Sounds the first beep in a flood, then drops others until one comes outside it.
 */
#include "platform/burst_beep_speaker.h"

namespace zeft::platform {

void BurstBeepSpeaker::beep() {
  if (in_flood_ && in_flood_()) {
    if (beeped_in_flood_) return;
    beeped_in_flood_ = true;
  } else {
    beeped_in_flood_ = false;
  }
  speaker_.beep();
}

}  // namespace zeft::platform
