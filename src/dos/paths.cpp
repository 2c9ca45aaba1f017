/*
 * Turns a typed path into a drive, a list of directory names and an optional last name, and turns
 * such a list back into text. Resolving works on the text and the current directories alone and
 * never looks at a disk, so whether a directory exists is for the caller to find out, as
 * Machine::run_program does with find_directory. On an error the target may be half filled, so the
 * error has to be checked first.
 */
#include "dos/paths.h"

namespace zeft::dos {

// Letters past the fitted drives still give their number ("Z:" gives 25); callers compare it with
// the drive count.
int drive_prefix(std::string_view text) {
  if (text.size() < 2 || text[1] != ':') return -1;
  const char ch = text[0];
  if (ch >= 'a' && ch <= 'z') return ch - 'a';
  if (ch >= 'A' && ch <= 'Z') return ch - 'A';
  return -2;  // a colon after something that is no drive letter
}

std::string drive_letter(int drive) { return std::string(1, static_cast<char>('A' + drive)); }

Resolved resolve_path(std::string_view text, const Location& where, int drives, bool pattern_allowed) {
  Resolved out;
  const int given = drive_prefix(text);
  if (given == -2 || given >= drives) {
    out.error = given == -2 ? PathError::bad_name : PathError::bad_drive;
    return out;
  }
  Target& t = out.target;
  t.drive = given >= 0 ? given : where.drive;
  if (given >= 0) text.remove_prefix(2);
  if (!text.empty() && text.front() == '\\') {
    text.remove_prefix(1);
  } else {
    // A path without a leading '\' starts from the current directory of its own drive: "B:X" typed
    // at A> uses B's.
    t.dirs = where.cwd[static_cast<std::size_t>(t.drive)];
  }

  // Every part but the last is a directory; so is the last one when it is "." or "..", or when
  // the path ends with '\'.
  std::size_t start = 0;
  // The test is <= so that an empty tail still gets its turn: for "SUB\" the second pass has start
  // 4 and size 4, finds an empty last part and leaves the name unset.
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('\\', start), text.size());
    const std::string_view part = text.substr(start, end - start);
    const bool last = end == text.size();
    if (part == "." || part == "..") {
      if (part == "..") {
        if (t.dirs.empty()) {
          out.error = PathError::bad_name;
          return out;
        }
        t.dirs.pop_back();
      }
    } else if (part.empty()) {
      if (!last) {  // "A\\B": an empty part between two separators
        out.error = PathError::bad_name;
        return out;
      }
    } else {
      const auto name = FileName::parse(part, pattern_allowed && last);
      if (!name) {
        out.error = PathError::bad_name;
        return out;
      }
      if (last) {
        t.name = *name;
      } else {
        t.dirs.push_back(*name);
      }
    }
    if (last) break;
    start = end + 1;
  }
  return out;
}

std::string path_text(int drive, const DirPath& dirs) {
  std::string out = drive_letter(drive) + ":\\";
  for (std::size_t i = 0; i < dirs.size(); ++i) {
    if (i > 0) out += '\\';
    out += dirs[i].text();
  }
  return out;
}

// The 3 is the length of "A:\"; LETTERS\OLD gives 14 - 3 = 11, and the root gives 0.
std::size_t path_chars(const DirPath& dirs) { return path_text(0, dirs).size() - 3; }

}  // namespace zeft::dos
