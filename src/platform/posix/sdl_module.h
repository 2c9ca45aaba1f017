// The course's SDL library, zeft-sdl.so beside the programs: the SDL speaker and the window
// front-end. The programs load it off their start-up path (the speaker's helper thread, once the
// first screen is out) or when a window is asked for, so that a program in the terminal shows its
// first screen without mapping SDL and the many libraries below it.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "platform/frontend.h"
#include "platform/speaker.h"

namespace zeft::platform {

inline constexpr const char* sdl_module_file = "zeft-sdl.so";

// What the module's speaker is given: `bell` rings a beep when no audio device opens;
// `before_sound` runs before every beep and tune.
struct SpeakerHooks {
  std::function<void()> bell;
  std::function<void()> before_sound;
};

// The module in the folder of the running program (the real file of /proc/self/exe, links
// followed): never one found through a search path that the environment controls.
std::filesystem::path sdl_module_path();

// Loads the module at `module` (once: it stays loaded until the program ends, as objects made by
// it may live that long) and returns its function `entry`; nullptr, with `error` said in words,
// when the module does not load or lacks the function.
void* sdl_module_entry(const std::filesystem::path& module, const char* entry, std::string& error);

}  // namespace zeft::platform

// The module's functions, looked up by these C names. Each returns an object the caller owns.
extern "C" {
// Never fails: a speaker without an audio device rings the bell and keeps time in silence.
zeft::platform::Speaker* zeft_make_speaker(const zeft::platform::SpeakerHooks* hooks);
// Throws FrontendUnavailable, with one sentence, when no window can be opened.
// `end_later_by` is the program's own (posix/ending_signals.h), for the window's signal handlers.
zeft::platform::Frontend* zeft_open_window_frontend(const std::filesystem::path* directory, void (*end_later_by)(int));
}
