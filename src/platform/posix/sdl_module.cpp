#include "platform/posix/sdl_module.h"

#include <dlfcn.h>

#include <map>
#include <system_error>

namespace zeft::platform {

std::filesystem::path sdl_module_path() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return program.parent_path() / sdl_module_file;
}

void* sdl_module_entry(const std::filesystem::path& module, const char* entry, std::string& error) {
  // An absolute path: dlopen searches nothing for a name with a slash in it.
  if (!module.is_absolute()) {
    error = "the program's folder is not known";
    return nullptr;
  }
  // Only the first load of each module is tried: a failed one would cost the same pause again.
  struct Load {
    void* handle = nullptr;
    std::string failure;
  };
  static std::map<std::filesystem::path, Load> loads;
  auto [place, first] = loads.try_emplace(module);
  Load& load = place->second;
  if (first) {
    load.handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (load.handle == nullptr) {
      const char* why = ::dlerror();
      load.failure = why != nullptr ? why : module.string() + " does not load";
    }
  }
  if (load.handle == nullptr) {
    error = load.failure;
    return nullptr;
  }
  ::dlerror();
  void* function = ::dlsym(load.handle, entry);
  if (function == nullptr) error = module.string() + " has no " + entry;
  return function;
}

}  // namespace zeft::platform
