#include "dos/goal.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "dos/commands.h"
#include "dos/file_sets.h"
#include "dos/machine.h"
#include "platform/code_page.h"

namespace zeft::dos {
namespace {

std::string upper(std::string_view text) { return platform::to_upper_cp866(text); }

// A word that names no command of the table (a program, a drive) stays as it is.
std::string_view short_name(std::string_view word) {
  const Command* command = find_command(word);
  return command != nullptr ? command->short_name() : word;
}

bool takes_paths(std::string_view word) {
  const Command* command = find_command(word);
  return command != nullptr && command->words == Words::paths;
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

// Numbers of a time or date as TIME and DATE read them: fields of 1-4 digits between the
// separators. None when a field is not a number (the command refuses such an entry anyway).
std::optional<std::vector<int>> clock_fields(std::string_view text, std::string_view separators) {
  std::vector<int> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = std::min(text.find_first_of(separators, start), text.size());
    const std::string_view field = text.substr(start, end - start);
    if (field.empty() || field.size() > 4 ||
        !std::all_of(field.begin(), field.end(), [](char ch) { return ch >= '0' && ch <= '9'; })) {
      return std::nullopt;
    }
    int value = 0;
    for (const char ch : field) value = value * 10 + (ch - '0');
    fields.push_back(value);
    if (end == text.size()) return fields;
    start = end + 1;
  }
}

// A time or date given to TIME or DATE by its value: «9», «09:00» and «9:00:00» are one time,
// «12-25-88» and «12/25/1988» one date. An entry of another form stays as typed, in capitals.
std::string clock_value(std::string_view word, std::string_view entry) {
  const bool time = word == "TIME";
  const auto fields = clock_fields(entry, time ? ":." : "-/.");
  if (!fields || fields->size() > (time ? 4u : 3u) || (!time && fields->size() != 3)) return upper(entry);
  std::vector<int> v = *fields;
  if (time) {
    v.resize(4, 0);
    return std::to_string(v[0]) + ":" + std::to_string(v[1]) + ":" + std::to_string(v[2]) + "." + std::to_string(v[3]);
  }
  if (v[2] < 100) v[2] += 1900;  // a two-digit year is 19xx, as DATE takes it
  return std::to_string(v[0]) + "-" + std::to_string(v[1]) + "-" + std::to_string(v[2]);
}

// DIR with nothing after it, as a goal asks for it: a look at the current directory.
bool is_bare_dir(std::string_view line) {
  const CommandWord cw = split_command_word(line);
  const Arguments args = Arguments::parse(cw.rest);
  return cw.word == "DIR" && args.words.empty() && args.switches.empty();
}

// A DIR of the directory where it ran, whatever names it lists and however (/W, /P).
bool lists_current_directory(std::string_view line, const Location& where, int drives) {
  const CommandWord cw = split_command_word(line);
  if (cw.word != "DIR") return false;
  const Arguments args = Arguments::parse(cw.rest);
  if (args.words.size() > 1) return false;
  const Resolved r = resolve_path(args.words.empty() ? "" : args.words[0], where, drives, true);
  return r.error == PathError::none && r.target.drive == where.drive &&
         r.target.dirs == where.cwd[static_cast<std::size_t>(where.drive)];
}

// Whether a command line run at `where` does what the goal's line asks: read as DOS reads them,
// and a DIR of the current directory for a bare DIR.
bool reads_as(std::string_view goal_line, std::string_view line, const Location& where, int drives) {
  if (canonical_command(line, where, drives) == canonical_command(goal_line, where, drives)) return true;
  return is_bare_dir(goal_line) && lists_current_directory(line, where, drives);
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
  std::string word(short_name(cw.word));
  if (word.size() == 2 && drive_prefix(word) >= 0) return word;

  const Arguments args = Arguments::parse(cw.rest);
  std::vector<std::string> words;
  if (word == "TIME" || word == "DATE") {
    // The entry is the rest of the line, as the commands read it: "/" separates a date's fields.
    std::string_view entry = args.text;
    const auto first = entry.find_first_not_of(" \t");
    entry = first == std::string_view::npos ? std::string_view() : entry.substr(first);
    entry = entry.substr(0, entry.find_last_not_of(" \t") + 1);
    if (!entry.empty()) return word + " " + clock_value(word, entry);
    return word;
  }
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
    if (!reads_as(*goal.command, last->line, last->where, machine.drives())) return false;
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
  if (!reads_as(goal_.commands_first[done_], last->line, last->where, machine.drives())) return false;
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
