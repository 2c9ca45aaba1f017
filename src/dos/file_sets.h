// What the file commands share: a path resolved on its disk into a directory and a name or
// pattern, the writing of a file with DOS's checks of room, and a text file's end at ^Z.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "dos/disk.h"
#include "dos/paths.h"

namespace zeft::dos {

class Machine;

struct FileSet {
  int drive = 0;
  Disk* disk = nullptr;
  DirPath dirs;
  Entry* dir = nullptr;  // nullptr: the directory does not exist
  FileName pattern;      // the name or pattern; "*.*" when the path named a directory
  bool named_directory = false;
};

// Resolves `typed` on its drive's disk. A path that names an existing directory stands for all
// of its files. nullopt: "Invalid drive specification" (or `bad_name_message` for a name that
// is not one) has been written, or "Not ready" asked.
std::optional<FileSet> open_file_set(Machine& m, std::string_view typed, bool pattern_allowed,
                                     std::string_view bad_name_message);

enum class PutResult { written, no_entry, no_space };
// Writes a file into `dir` (replacing one of the same name), if the disk has the room.
// A program keeps its answer (`program_answer`) in the copy.
PutResult put_file(Disk& disk, Entry& dir, bool is_root, const FileName& name, std::string data, Stamp stamp,
                   std::optional<std::string> program_answer = std::nullopt);

// A text file's contents up to its first ^Z.
std::string_view text_until_eof(std::string_view data);

// "A:", "SUB\" and so on: the drive and directories of a path as typed, in capitals, without its
// last part.
std::string typed_prefix(std::string_view typed);

}  // namespace zeft::dos
