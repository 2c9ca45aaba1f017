/*
 * Takes a typed line apart and finds the function for its command in a constant table.
 * split_command_word puts the name in capitals, the form find_command compares by, and leaves the
 * rest of the line in the form Arguments::parse takes. Nothing here runs a command or keeps state
 * between calls.
 */
#include "dos/commands.h"

#include <array>

#include "platform/code_page.h"

namespace zeft::dos {
namespace {

constexpr std::string_view word_delimiters = " \t,;=";
// Where a command's name ends even without a blank: "DIR/W", "CD..", "CD\".
constexpr std::string_view name_enders = " \t,;=/.\\\"+<>|[]";

constexpr std::array commands{
    Command{"CLS", run_cls},
    Command{"VER", run_ver},
    Command{"TIME", run_time},
    Command{"DATE", run_date},
    Command{"DIR", run_dir, Words::paths},
    Command{"TYPE", run_type, Words::paths},
    Command{"COPY", run_copy, Words::paths},
    Command{"DEL", run_del, Words::paths},
    Command{"ERASE", run_del, Words::paths, "DEL"},
    Command{"REN", run_ren, Words::paths},
    Command{"RENAME", run_ren, Words::paths, "REN"},
    Command{"MD", run_md, Words::paths},
    Command{"MKDIR", run_md, Words::paths, "MD"},
    Command{"CD", run_cd, Words::paths},
    Command{"CHDIR", run_cd, Words::paths, "CD"},
    Command{"RD", run_rd, Words::paths},
    Command{"RMDIR", run_rd, Words::paths, "RD"},
};

}  // namespace

Arguments Arguments::parse(std::string_view rest) {
  Arguments args;
  args.text = std::string(rest);
  std::string word;
  auto end_word = [&] {
    if (!word.empty()) args.words.push_back(word);
    word.clear();
  };
  for (std::size_t i = 0; i < rest.size(); ++i) {
    const char ch = rest[i];
    if (word_delimiters.find(ch) != std::string_view::npos) {
      end_word();
    } else if (ch == '/') {
      // A switch needs no blank before it: "A:/W" gives the word "A:" and the switch W.
      end_word();
      // The switch is the character after '/'; a '/' at the very end stands alone.
      const char letter = i + 1 < rest.size() ? platform::to_upper_cp866(rest[i + 1]) : '\0';
      args.switches.push_back(letter);
      // Steps over the switch letter, which would otherwise start a word as well. "/WX" gives the
      // switch W and then the word X.
      if (i + 1 < rest.size()) ++i;
    } else {
      word += ch;
    }
  }
  // The last word has no delimiter after it to end it.
  end_word();
  return args;
}

CommandWord split_command_word(std::string_view line) {
  const auto first = line.find_first_not_of(word_delimiters);
  if (first == std::string_view::npos) return {};
  line.remove_prefix(first);
  std::size_t end = line.find_first_of(name_enders);
  if (end == std::string_view::npos) end = line.size();
  // "A:" and "B:" are words of their own (drive changes); a colon elsewhere ends nothing.
  CommandWord out;
  out.word = platform::to_upper_cp866(line.substr(0, end));
  out.rest = line.substr(end);
  return out;
}

const Command* find_command(std::string_view name) {
  for (const Command& c : commands) {
    // The comparison is exact, so a name in small letters finds nothing.
    if (c.name == name) return &c;
  }
  return nullptr;
}

std::span<const Command> command_table() { return commands; }

}  // namespace zeft::dos
