#include "platform/window/window_frontend.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <utility>

#include "platform/audio/sdl_speaker.h"
#include "platform/burst_beep_speaker.h"
#include "platform/course_clock.h"
#include "platform/open_frontend.h"
#include "platform/posix/ending_signals.h"
#include "platform/posix/posix_programs.h"
#include "platform/posix/run_clock_setting.h"
#include "platform/posix/system_time_source.h"
#include "platform/text_screen.h"
#include "platform/vga/psf_font.h"
#include "platform/window/display_loss.h"
#include "platform/window/hangup_signal.h"
#include "platform/window/visible_video.h"
#include "platform/window/window_display.h"
#include "platform/window/window_keyboard.h"

namespace zeft::platform {

namespace {

const char* const window_title = "ЗЕФТРОН";

// The screen is shown before a sound, so that what a beep or tune answers is already visible
// while it sounds.
class PresentingSpeaker : public Speaker {
 public:
  PresentingSpeaker(WindowDisplay& display, std::unique_ptr<Speaker> sound)
      : display_(display), sound_(std::move(sound)) {
    // A window has no bell: without an audio device a beep keeps its time in silence.
    if (!sound_) sound_ = std::make_unique<SdlSpeaker>(std::function<void()>{});
  }
  void beep() override {
    display_.present();
    sound_->beep();
  }
  void play(std::string_view tune) override {
    display_.present();
    sound_->play(tune);
  }

 private:
  WindowDisplay& display_;
  std::unique_ptr<Speaker> sound_;
};

// Program start and replacement with the window closed first: a replacement opens its own window,
// and a started program has the screen to itself while this one waits.
class ClosingPrograms : public Programs {
 public:
  ClosingPrograms(const std::filesystem::path& directory, std::function<void()> close_window)
      : close_window_(close_window), programs_(directory, std::move(close_window)) {}
  StartResult start_and_wait(const std::string& name) override {
    close_window_();
    return programs_.start_and_wait(name);
  }
  [[noreturn]] void replace(const std::string& name) override { programs_.replace(name); }

 private:
  std::function<void()> close_window_;
  PosixPrograms programs_;  // closes the window itself before it replaces the program
};

// The one sentence for a window without a display to open on.
constexpr const char* no_display =
    "Для окна курса нужен графический дисплей, а его нет: запустите курс в графическом сеансе или в "
    "терминале, без окна.";

// While SDL tries its video drivers, what they print on the standard error (libwayland's
// complaint about XDG_RUNTIME_DIR, say) goes nowhere: the learner hears of a missing display in the
// course's own sentence.
class QuietStandardError {
 public:
  QuietStandardError() : kept_(::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3)) {
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (kept_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    if (null >= 0) ::close(null);
  }
  ~QuietStandardError() {
    if (kept_ < 0) return;
    ::dup2(kept_, STDERR_FILENO);
    ::close(kept_);
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int kept_;
};

bool start_video() {
  const QuietStandardError quiet;
  return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

Font load_font_or_refuse(const std::filesystem::path& path) {
  FontLoad load = load_psf_file(path);
  if (!load.font) throw FrontendUnavailable(load.error);
  return std::move(*load.font);
}

}  // namespace

struct WindowFrontend::Parts {
  Parts(std::filesystem::path directory, const WindowSettings& settings, std::unique_ptr<Speaker> sound)
      : font(load_font_or_refuse(settings.font_path)),
        display(screen, font, settings.look, window_title),
        keyboard(&display),
        speaker(display, std::move(sound)),
        flood_speaker(speaker, [this] { return keyboard.in_flood(); }),
        clock(time_source, clock_setting),
        programs(directory, [this] { close(); }),
        machine{screen, keyboard, flood_speaker, clock, programs, std::move(directory), settings.look.monochrome} {
    // The PC beeps when its type-ahead buffer is full: once for a flood, through the flood's
    // speaker, so that the keys the course then refuses add no beep of their own.
    keyboard.on_buffer_full([this] { flood_speaker.beep(); });
  }

  void close() {
    display.close();
    if (video_started) {
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      video_started = false;
    }
  }

  bool video_started = false;
  Font font;
  TextScreen screen;
  WindowDisplay display;
  WindowKeyboard keyboard;
  PresentingSpeaker speaker;
  BurstBeepSpeaker flood_speaker;
  SystemTimeSource time_source;
  RunClockSetting clock_setting;
  CourseClock clock;
  ClosingPrograms programs;
  Machine machine;
};

WindowFrontend::WindowFrontend(std::filesystem::path directory, const WindowSettings& settings,
                               std::unique_ptr<Speaker> speaker) {
  // The display is asked for first: without one, nothing else matters. SDL's drivers that show
  // nothing (offscreen, dummy) count as none unless asked for by name.
  if (!start_video()) throw FrontendUnavailable(no_display);
  const char* driver_name = SDL_GetCurrentVideoDriver();
  const std::string driver = driver_name != nullptr ? driver_name : "";
  if (shows_nothing(driver) && !asked_for(driver, SDL_GetHint(SDL_HINT_VIDEODRIVER))) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw FrontendUnavailable(no_display);
  }
  try {
    parts_ = std::make_unique<Parts>(std::move(directory), settings, std::move(speaker));
  } catch (...) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw;
  }
  parts_->video_started = true;
  parts_->screen.select_text_mode();
  watch_hangup();
  watch_display_loss();
  unblock_ending_signals();
}

WindowFrontend::~WindowFrontend() {
  if (parts_) parts_->close();
}

Machine& WindowFrontend::machine() { return parts_->machine; }
void WindowFrontend::present() { parts_->display.present(); }
void WindowFrontend::restore() { parts_->close(); }
void WindowFrontend::on_display_lost(std::function<void()> keep_place) { on_display_loss(std::move(keep_place)); }
bool WindowFrontend::window_open() const { return parts_->display.is_open(); }

std::unique_ptr<Frontend> open_window_frontend(const std::filesystem::path& directory) {
  return std::make_unique<WindowFrontend>(directory, window_settings_from_environment());
}

}  // namespace zeft::platform
