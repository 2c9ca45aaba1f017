#include "platform/open_frontend.h"

#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "platform/select/window_factory.h"
#include "platform/terminal/terminal_frontend.h"

namespace zeft::platform {

#if ZEFT_HAVE_WINDOW
namespace {

bool window_asked() {
  const char* display = std::getenv("ZEFT_DISPLAY");
  return display != nullptr && std::string_view(display) == "window";
}

}  // namespace
#endif

std::unique_ptr<Frontend> open_frontend(const std::filesystem::path& directory) {
#if ZEFT_HAVE_WINDOW
  if (window_asked()) {
    try {
      return open_window_frontend(directory);
    } catch (const FrontendUnavailable&) {
      // No window to be had: the terminal serves, if there is one; otherwise the window's reason
      // is the one to tell.
      if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) throw;
    }
  }
#endif
  // The terminal serves every other setting, and every build without a window front-end.
  return std::make_unique<TerminalFrontend>(directory);
}

}  // namespace zeft::platform
