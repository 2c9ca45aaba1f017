#include "platform/durable_file.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>

namespace zeft::platform {

namespace {

DurableResult failure(const std::string& what, const std::filesystem::path& path, int error) {
  return DurableResult{false, path.string() + ": " + what + ": " + std::strerror(error)};
}

// The attributes of the file being replaced that its replacement takes over.
struct Kept {
  mode_t mode;
  uid_t owner;
  gid_t group;
};

// Twelve characters from 62 give 71 bits: nobody sharing the folder can guess the name in advance
// to plant a link or a FIFO there. The exclusive create below is what makes a planted one harmless.
std::string random_suffix() {
  static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::array<std::uint8_t, 12> bytes{};
  if (::getrandom(bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) {
    // No kernel randomness: the time and process id still make a collision unlikely.
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    std::uint64_t seed = static_cast<std::uint64_t>(now.tv_nsec) ^ (static_cast<std::uint64_t>(now.tv_sec) << 20) ^
                         (static_cast<std::uint64_t>(::getpid()) << 40);
    for (auto& b : bytes) {
      seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
      b = static_cast<std::uint8_t>(seed >> 56);
    }
  }
  std::string out;
  for (std::uint8_t b : bytes) out += alphabet[b % (sizeof alphabet - 1)];
  return out;
}

// Creates the temporary file exclusively, never through a link: a name that exists already (a
// file, a link, a FIFO) is never opened, a new one is tried instead.
int create_temporary(int dir, const std::string& target_name, mode_t mode, std::string& name) {
  constexpr int tries = 64;
  for (int i = 0; i < tries; ++i) {
    name = durable_temporary_prefix(target_name) + random_suffix();
    const int fd = ::openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// Ownership as far as this process may give it: all of it as root, else the group when this user
// belongs to it. Permissions after ownership, since a change of owner may clear some of them.
// Both are best effort: a file system without owners (a FAT stick) still gets the new content.
void take_over(int fd, const Kept& kept) {
  if (::geteuid() == 0) {
    [[maybe_unused]] const int ignored = ::fchown(fd, kept.owner, kept.group);
  } else {
    [[maybe_unused]] const int ignored = ::fchown(fd, static_cast<uid_t>(-1), kept.group);
  }
  [[maybe_unused]] const int ignored = ::fchmod(fd, kept.mode);
}

}  // namespace

DurableResult replace_file_durably(const std::filesystem::path& path, std::string_view content, DurableStep fail_at) {
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  const std::string name = path.filename().string();
  // Everything happens relative to the folder opened once, so that the temporary file and the
  // rename stay in the one folder (and file system) even if a folder on the way is renamed.
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return failure("cannot open the folder", folder, errno);
  struct DirCloser {
    int fd;
    ~DirCloser() { ::close(fd); }
  } dir_closer{dir};

  // What is there now, without following a link: a plain file hands on its permissions and owner;
  // a link is replaced itself, its target untouched; a folder, FIFO or device is never replaced.
  std::optional<Kept> kept;
  struct stat now {};
  if (::fstatat(dir, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0) {
    if (S_ISREG(now.st_mode)) {
      kept = Kept{static_cast<mode_t>(now.st_mode & 0777), now.st_uid, now.st_gid};
    } else if (!S_ISLNK(now.st_mode)) {
      return DurableResult{false, path.string() + ": not a regular file"};
    }
  } else if (errno != ENOENT) {
    return failure("cannot examine", path, errno);
  }

  // A replacement starts readable by nobody else, and gets the old file's permissions before any
  // content is in it; a new file gets the usual ones (less the umask).
  std::string temporary;
  const int fd = fail_at == DurableStep::create_temporary ? (errno = EACCES, -1)
                                                          : create_temporary(dir, name, kept ? 0600 : 0644, temporary);
  if (fd < 0) return failure("cannot create a temporary file", folder, errno);
  if (kept) take_over(fd, *kept);

  auto abandon = [&](const char* what, int error, bool open) {
    if (open) ::close(fd);
    ::unlinkat(dir, temporary.c_str(), 0);
    return failure(what, path, error);
  };

  std::size_t written = 0;
  while (written < content.size()) {
    if (fail_at == DurableStep::write) return abandon("cannot write", EIO, true);
    const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return abandon("cannot write", errno, true);
    }
    written += static_cast<std::size_t>(n);
  }
  if (fail_at == DurableStep::flush) return abandon("cannot flush to disk", EIO, true);
  if (::fsync(fd) != 0) return abandon("cannot flush to disk", errno, true);
  if (::close(fd) != 0) return abandon("cannot close", errno, false);
  if (fail_at == DurableStep::rename) return abandon("cannot replace", EIO, false);
  // rename replaces whatever has the name by then, a link included, and never follows it.
  if (::renameat(dir, temporary.c_str(), dir, name.c_str()) != 0) return abandon("cannot replace", errno, false);
  // The rename itself reaches the disk only when the folder is flushed.
  ::fsync(dir);
  return DurableResult{};
}

}  // namespace zeft::platform
