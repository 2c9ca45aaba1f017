#include "dos/goal.h"

#include <algorithm>

#include "dos/commands.h"
#include "dos/file_sets.h"
#include "dos/machine.h"
#include "platform/code_page.h"

namespace zeft::dos {
namespace {

std::string upper(std::string_view text) { return platform::to_upper_cp866(text); }

std::string_view short_name(std::string_view word) {
  if (word == "ERASE") return "DEL";
  if (word == "RENAME") return "REN";
  if (word == "MKDIR") return "MD";
  if (word == "CHDIR") return "CD";
  if (word == "RMDIR") return "RD";
  return word;
}

bool takes_paths(std::string_view word) {
  for (std::string_view w : {"DIR", "TYPE", "COPY", "DEL", "REN", "MD", "CD", "RD"}) {
    if (w == word) return true;
  }
  return false;
}

// A path with its defaults filled in; a word that is no path stays as typed, in capitals.
std::string full_path(std::string_view word, const Location& where, int drives, bool name_default) {
  if (upper(word) == "CON" || upper(word) == "CON:") return "CON";
  const Resolved r = resolve_path(word, where, drives, true);
  if (r.error != PathError::none) return upper(word);
  std::string out = path_text(r.target.drive, r.target.dirs);
  std::optional<FileName> name = r.target.name;
  if (!name && name_default) name = FileName::any();
  if (name) {
    if (!r.target.dirs.empty()) out += '\\';
    out += name->text();
  }
  return out;
}

// A file's text for comparing: up to ^Z, with plain line ends and no line ends at the end.
std::string comparable_text(std::string_view data) {
  std::string out;
  for (char ch : text_until_eof(data)) {
    if (ch != '\r') out += ch;
  }
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

const Entry* find_file(const Machine& m, std::string_view path) {
  const Resolved r = resolve_path(path, Location{}, m.drives(), false);
  if (r.error != PathError::none || !r.target.name) return nullptr;
  const Drive& d = m.drive(r.target.drive);
  if (!d.disk) return nullptr;
  const Entry* at = &d.disk->root();
  for (const FileName& name : r.target.dirs) {
    at = at->find(name);
    if (at == nullptr || !at->directory) return nullptr;
  }
  const Entry* file = at->find(*r.target.name);
  return file != nullptr && !file->directory ? file : nullptr;
}

}  // namespace

std::string canonical_command(std::string_view line, const Location& where, int drives) {
  const CommandWord cw = split_command_word(line);
  if (cw.word.empty() && cw.rest.empty()) return {};
  const std::string word(short_name(cw.word));
  if (word.size() == 2 && drive_prefix(word) >= 0) return word;

  const Arguments args = Arguments::parse(cw.rest);
  std::vector<std::string> words;
  if (!takes_paths(word)) {
    for (const std::string& w : args.words) words.push_back(upper(w));
  } else {
    for (std::size_t i = 0; i < args.words.size(); ++i) {
      if (word == "REN" && i == 1) {
        const auto name = FileName::parse(args.words[i], true);
        words.push_back(name ? name->text() : upper(args.words[i]));
      } else {
        const bool names_files = word == "DIR" || word == "DEL" || (word == "COPY" && i == 0);
        words.push_back(full_path(args.words[i], where, drives, names_files));
      }
    }
    if (word == "DIR" && words.empty()) words.push_back(full_path("", where, drives, true));
    if (word == "COPY" && words.size() == 1) words.push_back(full_path("", where, drives, false));
  }
  std::vector<char> switches = args.switches;
  std::sort(switches.begin(), switches.end());
  std::string out = word;
  for (const std::string& w : words) out += " " + w;
  for (char s : switches) out += std::string(" /") + s;
  return out;
}

bool goal_holds(const Goal& goal, const Machine& machine) {
  if (goal.command) {
    const auto& last = machine.last_command();
    if (!last) return false;
    const bool finished = machine.command_finished();
    const bool broken_off = machine.command_broken_off() && last->stopped;
    switch (goal.output) {
      case OutputGoal::none:
        if (!finished) return false;
        break;
      case OutputGoal::paused:
        if (!last->paused || !(finished || broken_off)) return false;
        break;
      case OutputGoal::stopped:
        if (!broken_off) return false;
        break;
    }
    if (canonical_command(last->line, last->where, machine.drives()) !=
        canonical_command(*goal.command, last->where, machine.drives())) {
      return false;
    }
  }
  for (const FileCondition& c : goal.files) {
    const Entry* file = find_file(machine, c.path);
    switch (c.kind) {
      case FileCondition::Kind::exists:
        if (file == nullptr) return false;
        break;
      case FileCondition::Kind::has_text:
        if (file == nullptr || comparable_text(file->data) != comparable_text(c.text)) return false;
        break;
      case FileCondition::Kind::absent:
        if (file != nullptr) return false;
        break;
    }
  }
  if (goal.current_directory) {
    const Location& at = machine.location();
    if (path_text(at.drive, at.cwd[static_cast<std::size_t>(at.drive)]) != upper(*goal.current_directory)) {
      return false;
    }
  }
  return true;
}

bool GoalProgress::note_command(const Machine& machine) {
  if (done_ >= goal_.commands_first.size() || !machine.command_finished()) return false;
  const auto& last = machine.last_command();
  if (!last) return false;
  if (canonical_command(last->line, last->where, machine.drives()) !=
      canonical_command(goal_.commands_first[done_], last->where, machine.drives())) {
    return false;
  }
  ++done_;
  return true;
}

std::vector<std::string> GoalProgress::commands_left() const {
  const auto from = goal_.commands_first.begin() + static_cast<std::ptrdiff_t>(done_);
  return {from, goal_.commands_first.end()};
}

bool GoalProgress::reached(const Machine& machine) const {
  return done_ >= goal_.commands_first.size() && goal_holds(goal_, machine);
}

}  // namespace zeft::dos
