// Reading a file that someone else may have put in place, without being led astray by it: a FIFO
// or a device is never opened for reading (so it cannot hang the reader or have a side effect),
// a symbolic link is followed only where the caller allows it, and a file's size is known before
// any of it is read.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace zeft::platform {

struct PlainFileRules {
  bool follow_link = true;                   // the name may be a symbolic link to the file
  bool single_name = false;                  // the file may have no other name (hard link)
  std::optional<std::uintmax_t> size_limit;  // bytes
};

enum class PlainFileStatus {
  ok,
  missing,        // nothing has the name
  not_plain,      // a folder, a FIFO, a device or a socket has it
  symbolic_link,  // a link, where the rules allow none
  hard_link,      // the file has other names, where the rules allow none
  too_large,      // larger than the rules' limit
  io_error,
};

struct PlainFileRead {
  PlainFileStatus status = PlainFileStatus::io_error;
  std::uintmax_t size = 0;  // of the whole file, when it could be examined
  std::string bytes;        // those asked for, as far as the file has them
  std::string error;        // the system's reason, for an io_error
};

// Examines `path` under `rules` and, when it passes, reads up to `length` bytes from `offset`
// (none for 0; the whole rest of the file for `whole_rest`).
inline constexpr std::size_t whole_rest = static_cast<std::size_t>(-1);
PlainFileRead read_plain_file(const std::filesystem::path& path, const PlainFileRules& rules, std::uintmax_t offset = 0,
                              std::size_t length = 0);

}  // namespace zeft::platform
