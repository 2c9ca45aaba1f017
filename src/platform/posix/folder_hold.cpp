#include "platform/posix/folder_hold.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>

namespace zeft::platform {

namespace {

// The description the setting names, when it is open on `folder` itself; -1 otherwise (unset, set
// by hand, or left by another run: it then counts for nothing).
int inherited_description(const struct stat& folder) {
  const char* setting = std::getenv(folder_lock_setting);
  if (setting == nullptr) return -1;
  int fd = -1;
  const char* end = setting + std::strlen(setting);
  const auto [rest, error] = std::from_chars(setting, end, fd);
  if (error != std::errc() || rest != end || fd < 0) return -1;
  struct stat named {};
  if (::fstat(fd, &named) != 0 || !S_ISDIR(named.st_mode)) return -1;
  return named.st_dev == folder.st_dev && named.st_ino == folder.st_ino ? fd : -1;
}

}  // namespace

FolderHold hold_folder(const char* folder) {
  struct stat here {};
  if (::stat(folder, &here) != 0) return FolderHold::unheld;
  int fd = inherited_description(here);
  const bool fresh = fd < 0;
  // Without close-on-exec: the programs started and the ones that replace them keep it.
  if (fresh) fd = ::open(folder, O_RDONLY | O_DIRECTORY);
  if (fd < 0) return FolderHold::unheld;
  // The same description locks again at once; another one, held by another run, refuses.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    if (fresh) ::close(fd);
    return error == EWOULDBLOCK ? FolderHold::in_use : FolderHold::unheld;
  }
  if (fresh) ::setenv(folder_lock_setting, std::to_string(fd).c_str(), 1);
  return FolderHold::held;
}

}  // namespace zeft::platform
