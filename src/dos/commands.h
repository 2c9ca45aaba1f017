// The commands as a table: a name and the function that runs it on the machine with the rest of
// the command line. Each function writes DOS's answer and may ask for a line or a key.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zeft::dos {

class Machine;

// The command line after the command's name, taken apart as DOS does: words between blanks,
// tabs, ',', ';' and '='; a '/' starts a switch ("DIR/W" is DIR and /W).
struct Arguments {
  std::vector<std::string> words;  // as typed
  std::vector<char> switches;      // the letter after each '/', in capitals
  std::string text;                // the rest of the line, as typed
  static Arguments parse(std::string_view rest);
};

using CommandFunction = void (*)(Machine&, const Arguments&);

// What the command's words are: paths of the disk (its files and directories), or other words.
enum class Words : unsigned char { other, paths };

// A row of the table: everything about one name of a command. A long form (ERASE) names its short
// one (DEL), which the goals of the lessons compare by.
struct Command {
  std::string_view name;
  CommandFunction run;
  Words words = Words::other;
  std::string_view long_form_of = {};
  // The name DOS's goals compare by: the short form.
  std::string_view short_name() const { return long_form_of.empty() ? name : long_form_of; }
};

// The command's name at the start of a line: what comes before the first blank, '/', '.', '\'
// or other delimiter, in capitals; `rest` is what follows it. A line that starts with a path
// ("\FORMAT") has an empty word and all of it in `rest`; a blank line has neither.
struct CommandWord {
  std::string word;
  std::string_view rest;
};
CommandWord split_command_word(std::string_view line);

// The command of that name (ERASE, RENAME, MKDIR, CHDIR and RMDIR are long forms of others), or
// nullptr.
const Command* find_command(std::string_view name);
std::span<const Command> command_table();

void run_cls(Machine&, const Arguments&);
void run_ver(Machine&, const Arguments&);
void run_time(Machine&, const Arguments&);
void run_date(Machine&, const Arguments&);
void run_dir(Machine&, const Arguments&);
void run_type(Machine&, const Arguments&);
void run_copy(Machine&, const Arguments&);
void run_del(Machine&, const Arguments&);
void run_ren(Machine&, const Arguments&);
void run_md(Machine&, const Arguments&);
void run_cd(Machine&, const Arguments&);
void run_rd(Machine&, const Arguments&);

}  // namespace zeft::dos
