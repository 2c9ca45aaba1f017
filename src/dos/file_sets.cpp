/*
 * Resolves a typed path to a disk, directory and pattern, writes files into a directory when they
 * fit, and cuts text at ^Z or a path after its directories. open_file_set writes its own error
 * lines, so a caller has nothing to add on nullopt, but a returned set can still have a null dir.
 */
#include "dos/file_sets.h"

#include "dos/machine.h"
#include "dos/messages.h"
#include "platform/code_page.h"

namespace zeft::dos {

std::optional<FileSet> open_file_set(Machine& m, std::string_view typed, bool pattern_allowed,
                                     std::string_view bad_name_message) {
  const Resolved r = resolve_path(typed, m.where(), m.drives(), pattern_allowed);
  if (r.error == PathError::bad_drive) {
    m.write_line(message::invalid_drive);
    return std::nullopt;
  }
  FileSet set;
  set.drive = r.target.drive;
  set.disk = m.disk_or_ask(set.drive);
  if (set.disk == nullptr) return std::nullopt;
  // Tested only once a disk is in hand, so with no disk obtained a bad name is not reported.
  if (r.error != PathError::none) {
    m.write_line(bad_name_message);
    return std::nullopt;
  }
  set.dirs = r.target.dirs;
  set.dir = Machine::find_directory(*set.disk, set.dirs);
  set.pattern = FileName::any();
  if (!r.target.name) {
    set.named_directory = true;
  } else if (set.dir != nullptr && !r.target.name->is_pattern() && set.dir->find(*r.target.name) != nullptr &&
             set.dir->find(*r.target.name)->directory) {
    set.dirs.push_back(*r.target.name);
    set.dir = set.dir->find(*r.target.name);
    set.named_directory = true;
  } else {
    set.pattern = *r.target.name;
  }
  return set;
}

PutResult put_file(Disk& disk, Entry& dir, bool is_root, const FileName& name, std::string data, Stamp stamp,
                   std::optional<std::string> program_answer) {
  Entry* old = dir.find(name);
  if (old != nullptr && old->directory) return PutResult::no_entry;
  const int growth = old != nullptr ? 0 : disk.growth_for_new_entry(dir, is_root).value_or(-1);
  if (growth < 0) return PutResult::no_entry;
  const int freed = old != nullptr ? Disk::clusters_for(old->size()) : 0;
  // The old file's clusters count as free because its data is replaced: with 1 free cluster, a
  // 3-cluster file can become one of 4, as 4 + 0 <= 1 + 3. This test comes before the first change
  // to dir, so a refused write leaves the old file's contents in place.
  if (Disk::clusters_for(data.size()) + growth > disk.free_clusters() + freed) return PutResult::no_space;
  if (old == nullptr) {
    Entry e;
    e.name = name;
    dir.children.push_back(std::move(e));
    old = &dir.children.back();
  }
  old->data = std::move(data);
  old->program_answer = std::move(program_answer);
  old->stamp = stamp;
  return PutResult::written;
}

std::string_view text_until_eof(std::string_view data) { return data.substr(0, data.find('\x1a')); }

std::string typed_prefix(std::string_view typed) {
  // "sub\a.txt" gives "SUB\", "b:a.txt" gives "B:", and a bare "a.txt" gives an empty string.
  const auto cut = typed.find_last_of("\\:");
  return platform::to_upper_cp866(cut == std::string_view::npos ? std::string_view() : typed.substr(0, cut + 1));
}

}  // namespace zeft::dos
