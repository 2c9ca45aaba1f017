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

struct ShowOptions {
  std::filesystem::path course;
  std::string frame;  // "12" or "part2:78"
  int part = 1;
  bool monochrome = false;
  bool text = false;  // plain text instead of colours
  bool dump = false;  // the golden form: text, attributes, cursor
};
int run_show(const ShowOptions& options, std::ostream& out, std::ostream& err);

struct PlayOptions {
  std::filesystem::path course;
  int part = 1;
  std::string keys;
  std::filesystem::path keys_file;
  std::filesystem::path learner_file;
  bool every_screen = false;
  bool monochrome_adapter = false;
};
int run_play(const PlayOptions& options, std::ostream& out, std::ostream& err);

}  // namespace zeft::course
