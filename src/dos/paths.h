// Paths as DOS commands take them: an optional drive ("B:"), directories between '\'s, "." and
// "..", and a last part that may be a name or a pattern. Resolving one gives the drive, the
// directory as a list of names from the root, and the last name if there is one.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/file_name.h"

namespace zeft::dos {

inline constexpr int drive_count = 2;   // A: and B:
using DirPath = std::vector<FileName>;  // names from the root down; empty: the root

// Where the machine stands: the current drive and each drive's current directory.
struct Location {
  int drive = 0;
  std::array<DirPath, drive_count> cwd;
  friend bool operator==(const Location&, const Location&) = default;
};

struct Target {
  int drive = 0;
  DirPath dirs;                  // the directory that holds `name`, or the directory named
  std::optional<FileName> name;  // none: the path named a directory ("B:", "\", "SUB\", "..")
};

enum class PathError { none, bad_drive, bad_name };

struct Resolved {
  Target target;
  PathError error = PathError::none;
};

// The drive a "X:" prefix names (0 for A), or -1 when the text has none.
int drive_prefix(std::string_view text);
std::string drive_letter(int drive);  // "A"

// `drives` is how many drives the machine has; a drive letter beyond them is a bad drive.
Resolved resolve_path(std::string_view text, const Location& where, int drives, bool pattern_allowed);

// "A:\", "A:\LETTERS\OLD".
std::string path_text(int drive, const DirPath& dirs);
// Characters of the path after "A:\": what DOS keeps at most 63 of.
std::size_t path_chars(const DirPath& dirs);

}  // namespace zeft::dos
