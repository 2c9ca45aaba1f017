// Where the installed course is: the three programs and the course's SDL library in a private
// folder, the course data files in the shared data folder. Both are found from the real path of
// the running `zeft` (the kernel's /proc/self/exe), never from the environment, so nothing the
// caller sets can change which programs run.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/course_files.h"

namespace zeft::command {

// The files a learner's folder links to, by the names the programs open them by.
using platform::course_data_files;
using platform::course_programs;

struct Installation {
  std::filesystem::path programs;  // ZEFT, ZEFT-1, ZEFT-2, zeft-sdl.so
  std::filesystem::path data;      // the course data files

  std::filesystem::path launcher() const { return programs / course_programs[0]; }
};

// The installation around a `zeft` at `command` (its real path), by the install layout's folders
// relative to the command's folder.
Installation installation_beside(const std::filesystem::path& command);

// The installation of the running program; nullopt when its own path cannot be read.
std::optional<Installation> this_installation();

// The first installed file that is missing (empty when all are there).
std::filesystem::path first_missing_file(const Installation& installation);

// Every link a learner's folder holds: its name there and the installed file it points to.
struct CourseLink {
  std::string name;
  std::filesystem::path target;
};
std::array<CourseLink, course_programs.size() + course_data_files.size()> course_links(
    const Installation& installation);

}  // namespace zeft::command
