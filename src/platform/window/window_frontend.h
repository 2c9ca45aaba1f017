// The window front-end: the PC's text screen in a window of its own, drawn with the VGA font of
// code page 866, with a keyboard that delivers every key of the PC (Ctrl+Break, Ctrl+PrtSc, the
// keypad with the real Num Lock, the Shift keys held down). It holds no SDL type in its interface,
// so the front-end selection can name it.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/frontend.h"
#include "platform/speaker.h"
#include "platform/window/window_settings.h"

namespace zeft::platform {

class WindowFrontend : public Frontend {
 public:
  // Throws FrontendUnavailable, with one sentence, when there is no display or no usable font.
  // `speaker` sounds the beeps and tunes, the screen shown before each; without one, the PC
  // speaker of the audio back-end.
  WindowFrontend(std::filesystem::path directory, const WindowSettings& settings,
                 std::unique_ptr<Speaker> speaker = nullptr);
  ~WindowFrontend() override;

  Machine& machine() override;
  void present() override;
  void restore() override;
  // Losing the X server keeps the place through `keep_place` and ends the run.
  void on_display_lost(std::function<void()> keep_place) override;

  // Whether the window is on the screen now (it opens when first shown).
  bool window_open() const;

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

// A window front-end for the course in `directory`, with the settings of the environment; throws
// FrontendUnavailable when no window can be opened (no display, say).
std::unique_ptr<Frontend> open_window_frontend(const std::filesystem::path& directory);

}  // namespace zeft::platform
