/*
 * Looks the window entry point up by name at run time and calls it through its declared type; a
 * failed lookup becomes FrontendUnavailable carrying the loader's error text.
 */
#include "platform/select/window_loader.h"

#include <string>

#include "platform/open_frontend.h"
#include "platform/posix/ending_signals.h"
#include "platform/posix/sdl_module.h"

namespace zeft::platform {

std::unique_ptr<Frontend> load_window_frontend(const std::filesystem::path& directory) {
  std::string error;
  void* entry = sdl_module_entry(sdl_module_path(), "zeft_open_window_frontend", error);
  if (entry == nullptr) {
    throw FrontendUnavailable("Окно курса не открывается: не загружается его библиотека " +
                              std::string(sdl_module_file) + " (" + error + ").");
  }
  // The entry hands back a raw pointer, which this unique_ptr takes over.
  return std::unique_ptr<Frontend>(
      reinterpret_cast<decltype(&zeft_open_window_frontend)>(entry)(&directory, &end_later_by));
}

}  // namespace zeft::platform
