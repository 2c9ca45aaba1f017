// zeft-course: the course compiler, checker, dumper, previewer and player.
#include <CLI/CLI.hpp>
#include <iostream>

#include "course_commands.h"

int main(int argc, char** argv) {
  using namespace zeft::course;
  CLI::App app{"zeft-course: builds the course data files from lesson sources, checks sources, "
               "dumps data files back to sources, shows a frame, plays a part on a key script"};
  app.set_version_flag("--version", std::string("zeft-course ") + ZEFT_VERSION);
  app.require_subcommand(1);

  BuildOptions build;
  CLI::App* build_cmd = app.add_subcommand("build", "Compile one data set folder into its three data files (and NAME)");
  build_cmd->add_option("SRC", build.source, "data set folder (with data_set.toml)")->required()->check(CLI::ExistingDirectory);
  build_cmd->add_option("-o,--output", build.output, "course folder to write into")->required();

  CheckOptions check;
  CLI::App* check_cmd = app.add_subcommand("check", "Report every error and warning of one or both data sets");
  check_cmd->add_option("SRC", check.sources, "data set folders (part 1 and/or part 2)")->required()->check(CLI::ExistingDirectory);
  check_cmd->add_flag("--strict", check.strict, "fail on warnings too");

  DumpOptions dump;
  CLI::App* dump_cmd = app.add_subcommand("dump", "Turn data files back into sources (SRC/part1, SRC/part2)");
  dump_cmd->add_option("DIR", dump.course, "course folder with the data files")->required()->check(CLI::ExistingDirectory);
  dump_cmd->add_option("-o,--output", dump.output, "folder for the sources")->required();
  dump_cmd->add_option("--part", dump.part, "dump only this part")->check(CLI::IsMember({1, 2}));
  dump_cmd->add_flag("--force", dump.force, "replace the .toml files of an existing source folder");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    const int code = app.exit(e);
    return code == 0 ? exit_ok : exit_usage;
  }

  if (*build_cmd) return run_build(build, std::cout, std::cerr);
  if (*check_cmd) return run_check(check, std::cout, std::cerr);
  if (*dump_cmd) return run_dump(dump, std::cout, std::cerr);
  return exit_usage;
}
