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

struct Command {
  std::string_view name;
  CommandFunction run;
};

// The command's name at the start of a line: what comes before the first blank, '/', '.', '\'
// or other delimiter, in capitals; `rest` is what follows it. A line that starts with a path
// ("\FORMAT") has an empty word and all of it in `rest`; a blank line has neither.
struct CommandWord {
  std::string word;
  std::string_view rest;
};
CommandWord split_command_word(std::string_view line);

// The command of that name (ERASE, MKDIR, CHDIR and RMDIR are their short forms), or nullptr.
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
