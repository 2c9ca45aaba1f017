#include "platform/open_frontend.h"

#include <cstdlib>
#include <string_view>

#include "platform/terminal/terminal_frontend.h"
#if ZEFT_WINDOW_LOADED
#include "platform/select/window_loader.h"
#elif ZEFT_WINDOW_LINKED
#include "platform/window/window_frontend.h"
#endif

namespace zeft::platform {

bool window_asked() {
#if ZEFT_WINDOW_LOADED || ZEFT_WINDOW_LINKED
  const char* display = std::getenv("ZEFT_DISPLAY");
  return display != nullptr && std::string_view(display) == "window";
#else
  return false;
#endif
}

std::unique_ptr<Frontend> open_frontend(const std::filesystem::path& directory) {
  // A window asked for and not to be had is said so (FrontendUnavailable): the learner chose it,
  // and a course that silently took over the terminal instead would look broken.
#if ZEFT_WINDOW_LOADED
  if (window_asked()) return load_window_frontend(directory);
#elif ZEFT_WINDOW_LINKED
  if (window_asked()) return open_window_frontend(directory);
#endif
  // The terminal serves every other setting, and every build without a window front-end.
  return std::make_unique<TerminalFrontend>(directory);
}

}  // namespace zeft::platform
