// zeft: starts the installed course for the user who runs it, in that user's own learner folder,
// waits for it, and ends with an exit code that says how the run went.
#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "command/command_line.h"
#include "command/forget_question.h"
#include "command/installation.h"
#include "command/learner_place.h"
#include "command/run_outcome.h"
#include "launcher/run_report.h"
#include "platform/posix/folder_hold.h"
#include "platform/posix/posix_programs.h"

namespace {

using namespace zeft::command;
namespace fs = std::filesystem;

// The learner folder asked for, made absolute; empty when no home folder is known (or, for
// --learner-dir, when the current folder is gone).
fs::path learner_folder(const Options& options) {
  if (!options.learner_dir.empty()) {
    std::error_code error;
    const fs::path folder = fs::absolute(options.learner_dir, error);
    return error ? fs::path() : folder.lexically_normal();
  }
  fs::path folder = default_learner_dir(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
  if (folder.empty()) {
    if (const passwd* user = ::getpwuid(::getuid())) folder = default_learner_dir(nullptr, user->pw_dir);
  }
  return folder;
}

int fail(const std::string& sentence, int code) {
  std::cerr << "zeft: " << sentence << "\n";
  return code;
}

int forget(const fs::path& folder, FolderOrigin origin) {
  std::error_code error;
  if (!fs::exists(fs::symlink_status(folder, error))) {
    std::cout << "Забывать нечего: папки ученика «" << folder.string() << "» нет.\n";
    return 0;
  }
  if (origin == FolderOrigin::chosen) {
    if (const std::string refusal = refusal_to_forget_in(folder); !refusal.empty())
      return fail(refusal, exit_cannot_run);
  }
  // Held until the end: no run starts while the folder is emptied.
  if (zeft::platform::hold_folder(folder.c_str()) == zeft::platform::FolderHold::in_use) {
    return fail(
        "Ученика нельзя забыть, пока курс идёт: закончите занятие в другом окне или терминале клавишей F10 "
        "и повторите zeft --forget.",
        exit_cannot_run);
  }
  if (!ask_to_forget(folder, std::cin, std::cout)) {
    std::cout << "Ничего не стёрто.\n";
    return 0;
  }
  const ForgetResult result = forget_learner_place(folder, origin);
  if (!result.error.empty()) return fail(result.error, exit_cannot_run);
  std::cout << "Ученик забыт: курс начнётся с приветствия.\n";
  return 0;
}

// The writing end of a pipe goes to the launcher, which tells there how the part program ended
// (launcher/run_report.h); the report is in the pipe by the time the launcher has ended.
int run_course(const Installation& installation) {
  int report[2];
  const bool reporting = ::pipe2(report, O_CLOEXEC) == 0 && ::fcntl(report[0], F_SETFL, O_NONBLOCK) == 0 &&
                         ::fcntl(report[1], F_SETFD, 0) == 0;
  if (reporting) {
    ::setenv(zeft::launcher::run_report_setting, zeft::launcher::run_report_value(report[1], ::getpid()).c_str(), 1);
  }
  zeft::platform::PosixPrograms programs(installation.programs.string());
  const zeft::platform::StartResult launcher = programs.start_and_wait(course_programs[0]);
  std::optional<int> part_status;
  if (reporting) {
    ::close(report[1]);
    int status = 0;
    if (::read(report[0], &status, sizeof status) == static_cast<ssize_t>(sizeof status)) part_status = status;
    ::close(report[0]);
  }
  if (!launcher.started) {
    return fail("Не удалось запустить курс: " + launcher.error + ".", exit_cannot_start);
  }
  return exit_code_of_run(launcher, part_status);
}

int start_course(const fs::path& folder, FolderOrigin origin, const Options& options) {
  const std::optional<Installation> installation = this_installation();
  if (!installation) return fail("Не удалось узнать, где установлен курс.", exit_cannot_run);
  if (const fs::path missing = first_missing_file(*installation); !missing.empty()) {
    return fail("Курс установлен не полностью: нет файла «" + missing.string() + "».", exit_cannot_run);
  }
  const PlaceResult place = prepare_learner_place(folder, *installation, origin);
  if (place.folder_fd < 0) return fail(place.error, exit_cannot_run);

  if (options.window) ::setenv("ZEFT_DISPLAY", "window", 1);
  if (options.mono) {
    ::setenv("NO_COLOR", "1", 1);
    ::setenv("ZEFT_MONO", "1", 0);  // a chosen colour of the monochrome window stays
  }
  if (::fchdir(place.folder_fd) != 0) {
    return fail("Не удалось перейти в папку ученика «" + folder.string() + "»: " + reason_in_words(errno) + ".",
                exit_cannot_run);
  }
  ::close(place.folder_fd);
  // Held by this command and, through the setting, by the whole run after it.
  if (zeft::platform::hold_folder(".") == zeft::platform::FolderHold::in_use) {
    return fail(zeft::platform::folder_in_use_sentence, exit_cannot_run);
  }
  return run_course(*installation);
}

int run_zeft(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const ParseResult parsed = parse_command_line(args);
  if (const auto* error = std::get_if<UsageError>(&parsed)) {
    std::cerr << "zeft: " << error->message << ". " << usage_line();
    return exit_usage;
  }
  const Options& options = std::get<Options>(parsed);
  if (options.help) {
    std::cout << help_text();
    return 0;
  }
  if (options.version) {
    std::cout << version_text();
    return 0;
  }
  const fs::path folder = learner_folder(options);
  if (folder.empty() && !options.learner_dir.empty()) {
    return fail("Не удалось найти папку ученика «" + options.learner_dir + "»: текущая папка недоступна.",
                exit_cannot_run);
  }
  if (folder.empty()) {
    return fail("Домашняя папка неизвестна: укажите папку ученика ключом --learner-dir.", exit_cannot_run);
  }
  const FolderOrigin origin = options.learner_dir.empty() ? FolderOrigin::course_own : FolderOrigin::chosen;
  return options.forget ? forget(folder, origin) : start_course(folder, origin, options);
}

}  // namespace

int main(int argc, char** argv) {
  // A failure nobody foresaw (the file system refusing what it allowed a moment before, memory)
  // ends in one line, not in an abort.
  try {
    return run_zeft(argc, argv);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "zeft: %s\n", error.what());
  } catch (...) {
    std::fputs("zeft: внутренняя ошибка.\n", stderr);
  }
  return exit_cannot_run;
}
