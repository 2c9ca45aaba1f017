/*
 * Both calls hand notes to the browser and pass the returned milliseconds through the keyboard.
 */
#include "platform/web/page_speaker.h"

#include "platform/music.h"
#include "platform/web/browser_bridge.h"

namespace zeft::platform {

void PageSpeaker::beep() {
  display_.refresh();
  const Note tone{beep_freq_hz, beep_duration_s, 0};
  keyboard_.pass_time(browser::play({&tone, 1}));
}

void PageSpeaker::play(std::string_view tune) {
  const Melody melody = parse_music(tune);
  // A tune that fails to parse returns at once, without sound.
  if (!melody.ok()) return;
  display_.refresh();
  keyboard_.pass_time(browser::play(melody.notes));
}

}  // namespace zeft::platform
