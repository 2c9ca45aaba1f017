/*
 * Asks on one stream and reads the answer from another, line by line, until a line is a clear yes
 * or no. Each line is trimmed and compared whole with fixed word lists, so nothing is guessed from
 * a first letter.
 */
#include "command/forget_question.h"

#include <array>
#include <istream>
#include <ostream>
#include <string>

namespace zeft::command {

namespace {
constexpr std::array<std::string_view, 9> yes_words = {"y", "Y", "yes", "Yes", "YES", "д", "Д", "да", "Да"};
constexpr std::array<std::string_view, 9> no_words = {"n", "N", "no", "No", "NO", "н", "Н", "нет", "Нет"};

bool one_of(std::string_view word, const auto& words) {
  for (std::string_view w : words) {
    if (w == word) return true;
  }
  return false;
}
}  // namespace

Answer read_answer(std::string_view line) {
  const auto first = line.find_first_not_of(" \t\r\n");
  // An empty or blank line is no answer, so the question is repeated.
  if (first == std::string_view::npos) return Answer::unclear;
  const auto last = line.find_last_not_of(" \t\r\n");
  const std::string_view word = line.substr(first, last - first + 1);
  // Case is matched by listing the spellings: "YES" is accepted, "yEs" is unclear.
  if (one_of(word, yes_words) || word == "ДА") return Answer::yes;
  if (one_of(word, no_words) || word == "НЕТ") return Answer::no;
  return Answer::unclear;
}

bool ask_to_forget(const std::filesystem::path& folder, std::istream& in, std::ostream& out) {
  out << "Забыть ученика? Имя и место в курсе, сохранённые в папке «" << folder.string()
      << "», будут стёрты. (Y-Да,N-Нет)? " << std::flush;
  std::string line;
  while (std::getline(in, line)) {
    switch (read_answer(line)) {
      case Answer::yes:
        return true;
      case Answer::no:
        return false;
      case Answer::unclear:
        out << "Отвечайте Y-Да,N-Нет: " << std::flush;
    }
  }
  out << "\n";
  // Reached when input ends or fails, so only an explicit yes returns true.
  return false;
}

}  // namespace zeft::command
