// zeft-course: the course compiler, checker, dumper, previewer and player.
#include <CLI/CLI.hpp>
#include <iostream>

#include "course_commands.h"
#include "platform/course_files.h"

namespace {

// Declares the subcommands, parses the arguments and runs the chosen command. CLI11 keeps
// references to the option structs and fills them during the parse, so they must live until
// app.parse has returned.
int run(int argc, char** argv) {
  using namespace zeft::course;
  CLI::App app{
      "zeft-course: builds the course data files from lesson sources, checks sources, "
      "dumps data files back to sources, shows a frame, plays a part on a key script"};
  app.set_version_flag("--version", std::string("zeft-course ") + ZEFT_VERSION);
  // Exactly one subcommand must be given; none, or a second one, is a parse error.
  app.require_subcommand(1);

  BuildOptions build;
  const std::string learner_file = zeft::platform::learner_file_name;
  CLI::App* build_cmd =
      app.add_subcommand("build", "Compile one data set folder into its three data files (and " + learner_file + ")");
  // A name without dashes makes a positional argument. The folder is checked during the parse, so
  // a wrong path ends as a usage error before any command runs.
  build_cmd->add_option("SRC", build.source, "data set folder (with data_set.toml)")
      ->required()
      ->check(CLI::ExistingDirectory);
  // Unlike SRC, the output has no existence check, so a folder that is not there yet passes the
  // parse.
  build_cmd->add_option("-o,--output", build.output, "course folder to write into")->required();

  CheckOptions check;
  CLI::App* check_cmd = app.add_subcommand("check", "Report every error and warning of one or both data sets");
  check_cmd->add_option("SRC", check.sources, "data set folders (part 1 and/or part 2)")
      ->required()
      ->check(CLI::ExistingDirectory);
  check_cmd->add_flag("--strict", check.strict, "fail on warnings too");

  DumpOptions dump;
  CLI::App* dump_cmd = app.add_subcommand("dump", "Turn data files back into sources (SRC/part1, SRC/part2)");
  dump_cmd->add_option("DIR", dump.course, "course folder with the data files")
      ->required()
      ->check(CLI::ExistingDirectory);
  dump_cmd->add_option("-o,--output", dump.output, "folder for the sources")->required();
  dump_cmd->add_option("--part", dump.part, "dump only this part")->check(CLI::IsMember({1, 2}));
  dump_cmd->add_flag("--force", dump.force, "replace the .toml files of an existing source folder");

  ShowOptions show;
  CLI::App* show_cmd = app.add_subcommand("show", "Draw one frame as the engine draws it");
  show_cmd->add_option("DIR", show.course, "course folder with the data files")
      ->required()
      ->check(CLI::ExistingDirectory);
  // The frame is not declared as a plain number because it may carry its part, as in part2:78;
  // --part is meant for a number without one.
  show_cmd->add_option("FRAME", show.frame, "frame number (of --part), or part1:N / part2:N")->required();
  show_cmd->add_option("--part", show.part, "data set of a plain frame number (default 1)")
      ->check(CLI::IsMember({1, 2}));
  show_cmd->add_flag("--mono", show.monochrome, "as a monochrome display shows it");
  show_cmd->add_flag("--text", show.text, "plain text, without colours");
  show_cmd->add_flag("--dump", show.dump, "text, then the attribute of every cell, then the cursor");

  PlayOptions play;
  CLI::App* play_cmd = app.add_subcommand("play", "Run a part program on a key script and print what happens");
  play_cmd->add_option("DIR", play.course, "course folder with the data files")
      ->required()
      ->check(CLI::ExistingDirectory);
  play_cmd->add_option("--part", play.part, "the part program to start (1 or 2)")
      ->required()
      ->check(CLI::IsMember({1, 2}));
  auto* keys =
      play_cmd->add_option("--keys", play.keys, "the key script (notation: plain text, <Enter>, <F9>, <wait>, ...)");
  auto* keys_file =
      play_cmd->add_option("--keys-file", play.keys_file, "a file holding the key script")->check(CLI::ExistingFile);
  // Giving both options fails the parse. Giving neither passes it, which is why play tests for
  // that case further down.
  keys->excludes(keys_file);
  play_cmd
      ->add_option("--name", play.learner_file,
                   "the learner file " + learner_file + " to start from (default: the course folder's)")
      ->check(CLI::ExistingFile);
  play_cmd->add_flag("--screens", play.every_screen, "print the screen before every key, not only the final one");
  play_cmd->add_flag("--mono-adapter", play.monochrome_adapter, "the machine has a monochrome display adapter");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 also reports --help and --version by throwing a ParseError. app.exit prints the
    // fitting text and returns 0 for those two, which becomes exit_ok; its various codes for real
    // mistakes all become exit_usage.
    const int code = app.exit(e);
    return code == 0 ? exit_ok : exit_usage;
  }

  // A subcommand converts to true when it was named on the command line, so one of these branches
  // is taken after a successful parse.
  if (*build_cmd) return run_build(build, std::cout, std::cerr);
  if (*check_cmd) return run_check(check, std::cout, std::cerr);
  if (*dump_cmd) return run_dump(dump, std::cout, std::cerr);
  if (*show_cmd) return run_show(show, std::cout, std::cerr);
  if (*play_cmd) {
    // count() tells whether an option was given at all. This runs after the parse, so the message
    // is written here and not by CLI11.
    if (keys->count() == 0 && keys_file->count() == 0) {
      std::cerr << "play: give the keys with --keys or --keys-file\n";
      return exit_usage;
    }
    return run_play(play, std::cout, std::cerr);
  }
  return exit_usage;
}

}  // namespace

// What the commands do not foresee (no memory, a folder that vanished) still ends in one line.
int main(int argc, char** argv) {
  // Errors on the command line are already handled inside run(); what arrives here was thrown by a
  // command or while the options were set up.
  try {
    return run(argc, argv);
  } catch (const std::exception& problem) {
    std::cerr << "zeft-course: " << problem.what() << '\n';
  } catch (...) {
    std::cerr << "zeft-course: an unexpected failure\n";
  }
  // Reached only after one of the handlers above, since the try block returns the command's own
  // code.
  return zeft::course::exit_source_errors;
}
