// MD, CD and RD.
#include "dos/commands.h"
#include "dos/machine.h"
#include "dos/messages.h"

namespace zeft::dos {
namespace {

// One path word, or the message for none or several; false: a message was written.
bool one_word(Machine& m, const Arguments& args, bool required) {
  // CD passes false for `required`, as it has an answer for an empty line too.
  if (args.words.empty() && required) {
    m.write_line(message::required_parameter_missing);
    return false;
  }
  if (args.words.size() > 1) {
    m.write_line(message::invalid_number_of_parameters);
    return false;
  }
  return true;
}

struct DirectoryTarget {
  Disk* disk = nullptr;
  Target target;
  bool valid = false;  // false: the path is no name DOS takes
};

// An empty result means the command must stop at once. A bad path other than a bad drive comes
// back with `valid` false instead, so that each command can answer it with its own message.
std::optional<DirectoryTarget> open_target(Machine& m, std::string_view typed) {
  const Resolved r = resolve_path(typed, m.where(), m.drives(), false);
  if (r.error == PathError::bad_drive) {
    m.write_line(message::invalid_drive);
    return std::nullopt;
  }
  DirectoryTarget t;
  t.disk = m.disk_or_ask(r.target.drive);
  if (t.disk == nullptr) return std::nullopt;
  t.target = r.target;
  t.valid = r.error == PathError::none;
  return t;
}

}  // namespace

void run_md(Machine& m, const Arguments& args) {
  if (!one_word(m, args, true)) return;
  const auto t = open_target(m, args.words[0]);
  if (!t) return;
  // Stays null when the path is invalid, names no last part or leads through a directory the disk
  // lacks.
  Entry* parent = t->valid && t->target.name ? Machine::find_directory(*t->disk, t->target.dirs) : nullptr;
  DirPath made = t->target.dirs;
  if (t->target.name) made.push_back(*t->target.name);
  // A parent with 30 entries fills one cluster of 32 slots with "." and "..". One more entry makes
  // 33, so growth is 1 and the new directory needs two free clusters. The condition below tests
  // `parent` and `growth` before it dereferences them, so its order matters.
  const auto growth = parent != nullptr ? t->disk->growth_for_new_entry(*parent, t->target.dirs.empty()) : std::nullopt;
  // A new directory takes its own cluster, and maybe one more for its parent to grow by.
  if (parent == nullptr || parent->find(*t->target.name) != nullptr || !growth ||
      path_chars(made) > Disk::max_path_chars || 1 + *growth > t->disk->free_clusters()) {
    m.write_line(message::unable_to_create_directory);
    return;
  }
  Entry dir;
  dir.name = *t->target.name;
  dir.directory = true;
  dir.stamp = m.stamp_now();
  // May move the parent's other entries in memory, so pointers to them do not hold after this.
  parent->children.push_back(std::move(dir));
}

void run_cd(Machine& m, const Arguments& args) {
  if (!one_word(m, args, false)) return;
  if (args.words.empty()) {
    const Location& at = m.where();
    m.write_line(path_text(at.drive, at.cwd[static_cast<std::size_t>(at.drive)]));
    return;
  }
  const std::string& typed = args.words[0];
  const auto t = open_target(m, typed);
  if (!t) return;
  const auto drive = static_cast<std::size_t>(t->target.drive);
  // The length test keeps "B:LETTERS" out, which goes on to change the directory.
  if (typed.size() == 2 && drive_prefix(typed) >= 0) {  // "CD B:" shows B's current directory
    m.write_line(path_text(t->target.drive, m.where().cwd[drive]));
    return;
  }
  // The last part of the path comes apart from the others, in `name`; only together do they form
  // the directory to change to.
  DirPath to = t->target.dirs;
  if (t->target.name) to.push_back(*t->target.name);
  if (!t->valid || Machine::find_directory(*t->disk, to) == nullptr) {
    m.write_line(message::invalid_directory);
    return;
  }
  // Changes the directory of the path's drive only; the current drive stays as it is.
  m.where().cwd[drive] = to;
}

void run_rd(Machine& m, const Arguments& args) {
  if (!one_word(m, args, true)) return;
  const auto t = open_target(m, args.words[0]);
  if (!t) return;
  Entry* parent = t->valid && t->target.name ? Machine::find_directory(*t->disk, t->target.dirs) : nullptr;
  Entry* dir = parent != nullptr ? parent->find(*t->target.name) : nullptr;
  DirPath removed = t->target.dirs;
  if (t->target.name) removed.push_back(*t->target.name);
  const DirPath& current = m.where().cwd[static_cast<std::size_t>(t->target.drive)];
  // True when the current directory is the one to remove or lies below it: with A:\X\Y current, X
  // and X\Y are refused. The size test must come first, or std::equal would read past the end of a
  // shorter path.
  const bool holds_current =
      current.size() >= removed.size() && std::equal(removed.begin(), removed.end(), current.begin());
  if (dir == nullptr || !dir->directory || !dir->children.empty() || holds_current) {
    m.write_line(message::cannot_remove_directory);
    return;
  }
  // Found by address, so exactly the entry checked above goes.
  std::erase_if(parent->children, [&](const Entry& e) { return &e == dir; });
}

}  // namespace zeft::dos
