/*
 * Turns a list of arguments into either a filled Options or a UsageError, and builds the usage,
 * help and version texts. Parsing is one pass from left to right that returns at the first
 * argument it cannot accept, so the options gathered before it are dropped. Switches only set
 * flags; what they lead to, and which wins when several are given, is left to the caller.
 */
#include "command/command_line.h"

#include <string_view>

namespace zeft::command {

namespace {
constexpr std::string_view learner_dir_option = "--learner-dir";
}

ParseResult parse_command_line(const std::vector<std::string>& args) {
  Options options;
  // Starts at index 0, so the caller must leave the program's own name out of `args`; it would be
  // refused as an extra argument.
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help") {
      options.help = true;
    } else if (arg == "--version") {
      options.version = true;
    } else if (arg == "--window") {
      options.window = true;
    } else if (arg == "--mono") {
      options.mono = true;
    } else if (arg == "--forget") {
      // The "=" is part of the prefix, so `--learner-dirs` is not taken for this option and ends
      // as an unknown key.
      options.forget = true;
    } else if (arg == learner_dir_option || arg.starts_with(std::string(learner_dir_option) + "=")) {
      std::string value;
      if (arg == learner_dir_option) {
        if (i + 1 == args.size()) return UsageError{"у --learner-dir нет папки"};
        // Takes the next argument whatever it looks like: `--learner-dir --mono` names a folder
        // `--mono`.
        value = args[++i];
      } else {
        // Skips the 13 characters of the option and the "=": `--learner-dir=/a` gives `/a`.
        value = arg.substr(learner_dir_option.size() + 1);
      }
      // An empty `learner_dir` means the default folder, so an empty value is refused here.
      if (value.empty()) return UsageError{"у --learner-dir пустая папка"};
      options.learner_dir = value;
    } else if (arg == "--") {
      if (i + 1 < args.size()) return UsageError{"лишний аргумент «" + args[i + 1] + "»"};
      break;
    } else if (arg.starts_with("-")) {
      return UsageError{"неизвестный ключ «" + arg + "»"};
    } else {
      return UsageError{"лишний аргумент «" + arg + "»"};
    }
  }
  return options;
}

std::string usage_line() {
  return "Запуск: zeft [--window] [--mono] [--learner-dir ПАПКА] [--forget] [--help] [--version]\n";
}

std::string help_text() {
  return usage_line() +
         "Курс ЗЕФТРОН: первое знакомство с ПК. Курс идёт в этом терминале и помнит\n"
         "имя ученика и место, где он остановился, в его собственной папке\n"
         "($XDG_STATE_HOME/zeft, обычно ~/.local/state/zeft).\n"
         "\n"
         "  --window             курс в отдельном окне, со шрифтом и всеми клавишами ПК\n"
         "  --mono               монохромный дисплей\n"
         "  --learner-dir ПАПКА  папка ученика вместо обычной\n"
         "  --forget             забыть ученика (имя и место в курсе), спросив «да или нет»\n"
         "  --help               эта справка\n"
         "  --version            версия программы\n"
         "\n"
         "F10 (или Alt+0) завершает занятие, сохраняя место. Подробнее: man zeft.\n"
         "Коды выхода: 0 курс прошёл, 2 неверный ключ, 3 курс не может идти, и одно\n"
         "предложение говорит почему (папка ученика, курс уже идёт, нет терминала, файл\n"
         "курса повреждён), 255 курс не запустился.\n";
}

std::string version_text() { return std::string("zeft (ЗЕФТРОН) ") + ZEFT_VERSION + "\n"; }

}  // namespace zeft::command
