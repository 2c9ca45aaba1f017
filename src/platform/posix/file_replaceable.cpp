#include <unistd.h>

#include "platform/durable_file.h"

namespace zeft::platform {

bool file_replaceable(const std::filesystem::path& path) {
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  // A replacement creates its temporary file in the folder and renames it there.
  return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

}  // namespace zeft::platform
