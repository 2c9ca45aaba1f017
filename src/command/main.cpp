// zeft: starts the installed course for the user who runs it, in that user's own learner folder.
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

int forget(const fs::path& folder) {
  std::error_code error;
  if (!fs::exists(fs::symlink_status(folder, error))) {
    std::cout << "Забывать нечего: папки ученика «" << folder.string() << "» нет.\n";
    return 0;
  }
  if (!ask_to_forget(folder, std::cin, std::cout)) {
    std::cout << "Ничего не стёрто.\n";
    return 0;
  }
  const ForgetResult result = forget_learner_place(folder);
  if (!result.error.empty()) return fail(result.error, exit_no_place);
  std::cout << "Ученик забыт: курс начнётся с приветствия.\n";
  return 0;
}

int start_course(const fs::path& folder, const Options& options) {
  const std::optional<Installation> installation = this_installation();
  if (!installation) return fail("Не удалось узнать, где установлен курс.", exit_no_place);
  if (const fs::path missing = first_missing_file(*installation); !missing.empty()) {
    return fail("Курс установлен не полностью: нет файла «" + missing.string() + "».", exit_no_place);
  }
  const PlaceResult place = prepare_learner_place(folder, *installation);
  if (place.folder_fd < 0) return fail(place.error, exit_no_place);

  if (options.window) ::setenv("ZEFT_DISPLAY", "window", 1);
  if (options.mono) {
    ::setenv("NO_COLOR", "1", 1);
    ::setenv("ZEFT_MONO", "1", 0);  // a chosen colour of the monochrome window stays
  }
  if (::fchdir(place.folder_fd) != 0) {
    return fail("Не удалось перейти в папку ученика «" + folder.string() + "»: " + reason_in_words(errno) + ".",
                exit_no_place);
  }
  ::close(place.folder_fd);
  const std::string launcher = installation->launcher().string();
  char arg0[] = "ZEFT";
  char* const argv[] = {arg0, nullptr};
  ::execv(launcher.c_str(), argv);
  return fail("Не удалось запустить курс «" + launcher + "»: " + std::strerror(errno) + ".", 255);
}

}  // namespace

int main(int argc, char** argv) {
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
                exit_no_place);
  }
  if (folder.empty()) {
    return fail("Домашняя папка неизвестна: укажите папку ученика ключом --learner-dir.", exit_no_place);
  }
  return options.forget ? forget(folder) : start_course(folder, options);
}
