#include "platform/plain_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zeft::platform {

namespace {

PlainFileRead status_only(PlainFileStatus status, std::uintmax_t size = 0) {
  PlainFileRead out;
  out.status = status;
  out.size = size;
  return out;
}

PlainFileRead system_error(const std::filesystem::path& path, int error) {
  PlainFileRead out;
  out.status = PlainFileStatus::io_error;
  out.error = path.string() + ": " + std::strerror(error);
  return out;
}

// The rules' verdict on what a stat found; ok when the file may be read.
PlainFileStatus judge(const struct stat& st, const PlainFileRules& rules) {
  if (S_ISLNK(st.st_mode)) return PlainFileStatus::symbolic_link;
  if (!S_ISREG(st.st_mode)) return PlainFileStatus::not_plain;
  if (rules.single_name && st.st_nlink > 1) return PlainFileStatus::hard_link;
  if (rules.size_limit && static_cast<std::uintmax_t>(st.st_size) > *rules.size_limit)
    return PlainFileStatus::too_large;
  return PlainFileStatus::ok;
}

}  // namespace

PlainFileRead read_plain_file(const std::filesystem::path& path, const PlainFileRules& rules, std::uintmax_t offset,
                              std::size_t length) {
  // The name is judged before it is opened, so that a FIFO or a device is never opened at all.
  struct stat before {};
  const int examined = rules.follow_link ? ::stat(path.c_str(), &before) : ::lstat(path.c_str(), &before);
  if (examined != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return status_only(PlainFileStatus::missing);
    return system_error(path, errno);
  }
  if (const PlainFileStatus verdict = judge(before, rules); verdict != PlainFileStatus::ok) {
    return status_only(verdict, static_cast<std::uintmax_t>(before.st_size));
  }

  // What is opened may have been put in place since: never through a link where none is allowed,
  // never waiting on a FIFO, and judged again by what was really opened.
  const int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (rules.follow_link ? 0 : O_NOFOLLOW);
  const int fd = ::open(path.c_str(), flags);
  if (fd < 0) {
    if (errno == ENOENT) return status_only(PlainFileStatus::missing);
    if (errno == ELOOP && !rules.follow_link) return status_only(PlainFileStatus::symbolic_link);
    return system_error(path, errno);
  }
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat opened {};
  if (::fstat(fd, &opened) != 0) return system_error(path, errno);
  if (const PlainFileStatus verdict = judge(opened, rules); verdict != PlainFileStatus::ok) {
    return status_only(verdict, static_cast<std::uintmax_t>(opened.st_size));
  }

  PlainFileRead out;
  out.status = PlainFileStatus::ok;
  out.size = static_cast<std::uintmax_t>(opened.st_size);
  if (length == 0 || offset >= out.size) return out;
  const std::uintmax_t available = out.size - offset;
  const std::size_t wanted = length == whole_rest || length > available ? static_cast<std::size_t>(available) : length;
  out.bytes.resize(wanted);
  std::size_t got = 0;
  while (got < wanted) {
    const ssize_t n = ::pread(fd, out.bytes.data() + got, wanted - got, static_cast<off_t>(offset + got));
    if (n < 0) {
      if (errno == EINTR) continue;
      return system_error(path, errno);
    }
    if (n == 0) break;  // the file shrank meanwhile
    got += static_cast<std::size_t>(n);
  }
  out.bytes.resize(got);
  return out;
}

}  // namespace zeft::platform
