#include "platform/window/display_loss.h"

#include <SDL.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <utility>

namespace zeft::platform {

namespace {

// Xlib's types as far as the handler needs them: SDL loads the library itself, so none of its
// headers is needed here.
struct XDisplay;
using IoErrorHandler = int (*)(XDisplay*);
using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler);

std::function<void()>& place_keeper() {
  static std::function<void()> keeper;
  return keeper;
}

int on_io_error(XDisplay*) {
  // Xlib ends the process when this returns; the rest of SDL must not touch the dead connection,
  // so nothing returns to it and no exit handler runs.
  if (place_keeper()) place_keeper()();
  std::fputs("The course window lost its display (the X server went away); the learner's place is kept.\n", stderr);
  std::fflush(stderr);
  ::_exit(0);
}

}  // namespace

void watch_display_loss() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || std::strcmp(driver, "x11") != 0) return;
  // The library SDL loaded for its X11 video, without loading it anew.
  void* xlib = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (xlib == nullptr) return;
  auto set_handler = reinterpret_cast<SetIoErrorHandler>(::dlsym(xlib, "XSetIOErrorHandler"));
  if (set_handler != nullptr) set_handler(on_io_error);
  // The handle is kept: the library stays loaded as long as SDL's video uses it.
}

void on_display_loss(std::function<void()> keep_place) { place_keeper() = std::move(keep_place); }

}  // namespace zeft::platform
