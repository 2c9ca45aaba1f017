// The `dos` table of a practice frame (type 30) in a lesson source: the disks it starts from and
// its goal, read into the practice file's form and written back so that it builds the same bytes.
//
//   [frame.dos]
//   fresh = true                                   # the disks go in anew each time the frame starts
//   a = { label = "LESSONS", files = [
//       { path = "README.TXT", text = "Read me\n" },      # "\n" is stored as DOS's CR LF
//       { path = "LETTERS", folder = true },
//       { path = "FORMAT.COM", size = 1500, says = "..." } ] } # a program and what it prints
//   b = "empty"                                    # or "none" (the default), or a disk as `a`
//   goal = { command = "TYPE LETTER.TXT", directory = "A:\\",
//            files = [ { path = "LETTER.TXT", text = "Hello\n" }, { path = "OLD.TXT", absent = true } ] }
#pragma once

#include <toml++/toml.h>
#include <functional>
#include <optional>
#include <string>

#include "course_data/practice_file.h"

namespace zeft::course {

// Reports a problem at a line of the source.
using SourceError = std::function<void(const toml::node& where, const std::string& message)>;

std::optional<course_data::PracticeFrame> read_practice(const toml::node& node, const SourceError& error);

// The `[frame.dos]` table, from its header line on.
std::string practice_source(const course_data::PracticeFrame& practice);

}  // namespace zeft::course
