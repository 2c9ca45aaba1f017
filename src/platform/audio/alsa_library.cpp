#include "platform/audio/alsa_library.h"

#include <dlfcn.h>

namespace zeft::platform::alsa {

namespace {

// The terminal is the learner's screen while the course runs: ALSA says nothing there.
void say_nothing(const char*, int, const char*, int, const char*, ...) {}

template <typename Function>
bool find(void* handle, const char* name, Function& function) {
  function = reinterpret_cast<Function>(::dlsym(handle, name));
  return function != nullptr;
}

const Library* load() {
  // The system's library by its versioned name, as a linked one would be found.
  void* handle = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return nullptr;
  static Library library;
  const bool complete =
      find(handle, "snd_pcm_open", library.pcm_open) && find(handle, "snd_pcm_set_params", library.pcm_set_params) &&
      find(handle, "snd_pcm_writei", library.pcm_writei) && find(handle, "snd_pcm_recover", library.pcm_recover) &&
      find(handle, "snd_pcm_start", library.pcm_start) && find(handle, "snd_pcm_delay", library.pcm_delay) &&
      find(handle, "snd_pcm_wait", library.pcm_wait) && find(handle, "snd_pcm_drop", library.pcm_drop) &&
      find(handle, "snd_pcm_close", library.pcm_close) &&
      find(handle, "snd_lib_error_set_handler", library.set_error_handler);
  // Kept loaded even when incomplete: ALSA may have registered what it runs at exit.
  if (!complete) return nullptr;
  library.set_error_handler(say_nothing);
  return &library;
}

}  // namespace

const Library* library() {
  static const Library* const loaded = load();
  return loaded;
}

}  // namespace zeft::platform::alsa
