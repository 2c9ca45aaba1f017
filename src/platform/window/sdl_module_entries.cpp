// The functions of the course's SDL library (zeft-sdl.so), which the programs load only when a
// sound plays or a window is asked for. Exceptions pass through them to the program: their types
// have default visibility, and the runtime matches thrown types by name.
#include "platform/audio/sdl_speaker.h"
#include "platform/posix/ending_signals.h"
#include "platform/posix/sdl_module.h"
#include "platform/window/window_frontend.h"

extern "C" zeft::platform::Speaker* zeft_make_speaker(const zeft::platform::SpeakerHooks* hooks) {
  return new zeft::platform::SdlSpeaker(hooks->bell, hooks->before_sound);
}

extern "C" zeft::platform::Frontend* zeft_open_window_frontend(const std::filesystem::path* directory,
                                                               void (*end_later_by)(int)) {
  zeft::platform::keep_signals_with(end_later_by);
  return zeft::platform::open_window_frontend(*directory).release();
}
