#include "platform/durable_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zeft::platform {

namespace {
DurableResult failure(const std::string& what, const std::filesystem::path& path, int error) {
  return DurableResult{false, path.string() + ": " + what + ": " + std::strerror(error)};
}
}  // namespace

DurableResult replace_file_durably(const std::filesystem::path& path, std::string_view content,
                                   DurableStep fail_at) {
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  // The temporary file lives beside the target, so the rename stays within one file system; the
  // process id keeps two courses in one folder from sharing a temporary file.
  const std::filesystem::path temporary =
      folder / ("." + path.filename().string() + ".tmp." + std::to_string(getpid()));

  int fd = fail_at == DurableStep::create_temporary
               ? (errno = EACCES, -1)
               : ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return failure("cannot create a temporary file", temporary, errno);

  auto abandon = [&](const char* what, int error) {
    ::close(fd);
    ::unlink(temporary.c_str());
    return failure(what, path, error);
  };

  std::size_t written = 0;
  while (written < content.size()) {
    if (fail_at == DurableStep::write) return abandon("cannot write", EIO);
    const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return abandon("cannot write", errno);
    }
    written += static_cast<std::size_t>(n);
  }
  if (fail_at == DurableStep::flush || ::fsync(fd) != 0) return abandon("cannot flush to disk", errno ? errno : EIO);
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    return failure("cannot close", path, error);
  }
  if (fail_at == DurableStep::rename || ::rename(temporary.c_str(), path.c_str()) != 0) {
    const int error = fail_at == DurableStep::rename ? EIO : errno;
    ::unlink(temporary.c_str());
    return failure("cannot replace", path, error);
  }
  // The rename itself reaches the disk only when the folder is flushed.
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return DurableResult{};
}

}  // namespace zeft::platform
