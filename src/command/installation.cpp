/*
 * Derives the program and data folders from the running executable's path and lists the files
 * expected there. One list, from `course_links`, serves both the missing-file check and its other
 * callers.
 */
#include "command/installation.h"

#include <system_error>

namespace zeft::command {

namespace fs = std::filesystem;

Installation installation_beside(const fs::path& command) {
  const fs::path bin = command.parent_path();
  // Normalising works on the text alone: `..` is folded without looking at the disk.
  return Installation{(bin / ZEFT_PROGRAMS_FROM_BIN).lexically_normal(), (bin / ZEFT_DATA_FROM_BIN).lexically_normal()};
}

std::optional<Installation> this_installation() {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (error || !self.is_absolute()) return std::nullopt;
  return installation_beside(self);
}

fs::path first_missing_file(const Installation& installation) {
  for (const CourseLink& link : course_links(installation)) {
    std::error_code error;
    // A target that cannot be examined also counts as missing, since an error yields false.
    if (!fs::is_regular_file(link.target, error)) return link.target;
  }
  return {};
}

std::array<CourseLink, course_programs.size() + course_data_files.size()> course_links(
    const Installation& installation) {
  // Sized by both name lists together, so the two loops fill it exactly.
  std::array<CourseLink, course_programs.size() + course_data_files.size()> links;
  std::size_t i = 0;
  for (const char* name : course_programs) links[i++] = {name, installation.programs / name};
  for (const char* name : course_data_files) links[i++] = {name, installation.data / name};
  return links;
}

}  // namespace zeft::command
