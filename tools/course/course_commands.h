// The commands of zeft-course, each returning the program's exit code: 0 done, 1 errors in the
// sources or data (reported on `err`), 2 a wrong command line.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace zeft::course {

inline constexpr int exit_ok = 0;
inline constexpr int exit_source_errors = 1;
inline constexpr int exit_usage = 2;

struct BuildOptions {
  std::filesystem::path source;
  std::filesystem::path output;
};
int run_build(const BuildOptions& options, std::ostream& out, std::ostream& err);

struct CheckOptions {
  std::vector<std::filesystem::path> sources;
  bool strict = false;  // warnings fail the check too
};
int run_check(const CheckOptions& options, std::ostream& out, std::ostream& err);

struct DumpOptions {
  std::filesystem::path course;
  std::filesystem::path output;
  int part = 0;  // 0: every data set in the folder
  bool force = false;
};
int run_dump(const DumpOptions& options, std::ostream& out, std::ostream& err);

}  // namespace zeft::course
