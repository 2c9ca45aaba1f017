#include "platform/terminal/terminal_frontend.h"

#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdlib>
#include <cwchar>

#include "platform/posix/ending_signals.h"
#include "platform/posix/sdl_module.h"
#include "platform/terminal/locale_notice.h"

namespace zeft::platform {

namespace {

TerminalFrontend* live_frontend = nullptr;

// exit() from anywhere (a failed replacement, say) runs no destructors of the frames below it.
void restore_at_exit() {
  if (live_frontend != nullptr) live_frontend->restore();
}

// Typed text arrives in the locale's character set: UTF-8, or one byte a character. A one-byte
// set without Cyrillic letters is said so once in a run.
KeyDecoder decoder_for_locale(bool utf8) {
  if (utf8) return KeyDecoder();
  std::array<char32_t, 128> high{};
  for (std::size_t i = 0; i < high.size(); ++i) {
    const char byte = static_cast<char>(0x80 + i);
    std::mbstate_t state{};
    wchar_t wc = 0;
    if (std::mbrtowc(&wc, &byte, 1, &state) == 1) high[i] = static_cast<char32_t>(wc);
  }
  if (!has_cyrillic_letters(high)) tell_cyrillic_unreadable_once();
  return KeyDecoder(high);
}

}  // namespace

TerminalFrontend::TerminalFrontend(std::filesystem::path directory)
    : keyboard_(STDIN_FILENO, relay_.wake_fd(), decoder_for_locale(display_.utf8()),
                TerminalKeyboard::Hooks{
                    [this] { present(); },
                    [this] { return host_ends_run(); },
                    [this] { relay_.drain(); },
                    [this] { return display_.hidden(); },
                    // The first screen is whole when the keyboard first waits: the sound library
                    // loads meanwhile, off the path to that screen.
                    [this] { speaker_.prepare(); },
                    // Through the flood's speaker, so that the keys the course then refuses add
                    // no beep of their own.
                    [this] { burst_speaker_.beep(); },
                }),
      speaker_(
          sdl_module_path(), [this] { display_.bell(); }, [this] { present(); }),
      burst_speaker_(speaker_, [this] { return keyboard_.in_flood(); }),
      clock_(time_, clock_setting_),
      posix_programs_(directory,
                      [this] {
                        display_.hand_over();
                        block_ending_signals();
                      }),
      programs_(posix_programs_, [this] { restore(); }),
      machine_{screen_,
               keyboard_,
               burst_speaker_,
               clock_,
               programs_,
               std::move(directory),
               display_.depth() == ColourDepth::monochrome} {
  display_.on_hold_change([this](bool held) {
    if (held) {
      relay_.hold_terminal(STDIN_FILENO, display_.output_fd(), display_.restore_sequence(), display_.shell_modes());
    } else {
      relay_.release_terminal();
    }
  });
  display_.interrupt_writes(
      relay_.wake_fd(), [this] { relay_.drain(); }, [this] { return relay_.end_requested(); });
  if (display_.inherited()) {
    relay_.hold_terminal(STDIN_FILENO, display_.output_fd(), display_.restore_sequence(), display_.shell_modes());
  }
  // A replacement that fails reports "File not found" on the terminal as the shell had it.
  posix_programs_.set_after_failed_replace([this] {
    unblock_ending_signals();
    restore();
  });
  static bool exit_hook = false;
  if (!exit_hook) exit_hook = std::atexit(restore_at_exit) == 0;
  live_frontend = this;
  screen_.select_text_mode();
}

TerminalFrontend::~TerminalFrontend() {
  TerminalFrontend::restore();
  if (live_frontend == this) live_frontend = nullptr;
}

void TerminalFrontend::present() { display_.present(screen_); }

void TerminalFrontend::restore() {
  speaker_.finish_preparing();
  display_.give_back();
}

bool TerminalFrontend::host_ends_run() {
  if (relay_.take_suspend()) {
    // Stopped as the shell's job control asks, with the terminal in its normal state meanwhile;
    // SIGCONT marks it for a repaint, and the next present takes it over again.
    display_.give_back();
    ::raise(SIGSTOP);
  }
  if (relay_.take_resize()) display_.resized();
  return relay_.end_requested();
}

}  // namespace zeft::platform
