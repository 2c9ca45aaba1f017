// TYPE, COPY (and COPY CON), DEL and REN.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "dos/commands.h"
#include "dos/file_sets.h"
#include "dos/machine.h"
#include "dos/messages.h"
#include "platform/code_page.h"

namespace zeft::dos {
namespace {

void write_files_copied(Machine& m, int count) {
  char text[16];
  std::snprintf(text, sizeof text, "%9d", count);
  m.write_line(std::string(text) + std::string(message::files_copied));
}

// Only the whole word counts, in capitals or not; CON inside a longer path is no console.
bool is_console(std::string_view word) {
  const std::string upper = platform::to_upper_cp866(word);
  return upper == "CON" || upper == "CON:";
}

// What a file command needs before it runs: the right number of words.
bool words_in_range(Machine& m, const Arguments& args, std::size_t least, std::size_t most) {
  // No words at all and too few words get different messages: REN alone lacks a parameter, while
  // REN with one word has a wrong number of them.
  if (args.words.size() < least) {
    m.write_line(args.words.empty() ? message::required_parameter_missing : message::invalid_number_of_parameters);
    return false;
  }
  if (args.words.size() > most) {
    m.write_line(message::invalid_number_of_parameters);
    return false;
  }
  return true;
}

// Leaves directories out, so COPY, DEL and REN act on files alone. The pointers lead into
// `dir->children` and hold only until an entry is added or removed there.
std::vector<Entry*> matching_files(Entry* dir, const FileName& pattern) {
  std::vector<Entry*> out;
  if (dir == nullptr) return out;
  for (Entry& e : dir->children) {
    if (!e.directory && e.name.matches(pattern)) out.push_back(&e);
  }
  return out;
}

// The lines typed after COPY CON, until one holds ^Z.
struct ConsoleCopy {
  int drive;
  DirPath dirs;
  FileName name;
  std::string text;

  // Handles one typed line. Without ^Z it asks for the next one with a copy of itself, and that
  // copy carries the text collected so far.
  void operator()(Machine& m, std::string_view line) {
    const auto eof = line.find('\x1a');
    if (eof == std::string_view::npos) {
      text += line;
      text += "\r\n";
      m.ask_line(*this);
      return;
    }
    // What stands before ^Z is kept without a line end, and what follows it is dropped: the lines
    // "X" and "AB^Z" give "X", a line end and "AB".
    text += line.substr(0, eof);
    // With no text at all no file is made, and an existing one of that name is left alone.
    if (text.empty()) {
      write_files_copied(m, 0);
      return;
    }
    Disk* disk = m.disk_or_ask(drive);  // the disk may have been taken out meanwhile
    if (disk == nullptr) return;
    // Looked up anew from the path, since a pointer kept from before the typing might no longer be
    // valid.
    Entry* dir = Machine::find_directory(*disk, dirs);
    const PutResult put =
        dir == nullptr ? PutResult::no_entry : put_file(*disk, *dir, dirs.empty(), name, text, m.stamp_now());
    if (put == PutResult::no_space) m.write_line(message::insufficient_disk_space);
    if (put == PutResult::no_entry) m.write_line(message::file_creation_error);
    write_files_copied(m, put == PutResult::written ? 1 : 0);
  }
};

// Checks the drive, the directory and the name before the first line is asked for, so a target
// that cannot be written is refused before anything is typed. ConsoleCopy then gets the drive,
// path and name, and does the writing.
void copy_from_console(Machine& m, const Arguments& args) {
  if (args.words.size() < 2) {
    m.write_line(message::copied_onto_itself);
    write_files_copied(m, 0);
    return;
  }
  const Resolved r = resolve_path(args.words[1], m.where(), m.drives(), false);
  if (r.error == PathError::bad_drive) {
    m.write_line(message::invalid_drive);
    return;
  }
  Disk* disk = m.disk_or_ask(r.target.drive);
  if (disk == nullptr) return;
  Entry* dir = r.error == PathError::none ? Machine::find_directory(*disk, r.target.dirs) : nullptr;
  const Entry* existing = dir != nullptr && r.target.name ? dir->find(*r.target.name) : nullptr;
  if (dir == nullptr || !r.target.name || (existing != nullptr && existing->directory)) {
    m.write_line(message::file_creation_error);
    write_files_copied(m, 0);
    return;
  }
  m.ask_line(ConsoleCopy{r.target.drive, r.target.dirs, *r.target.name, {}});
}

// A source file held by value, so that writing into the directory it came from cannot disturb the
// files still to be copied.
struct Copied {
  FileName name;
  std::string data;
  Stamp stamp;
  std::optional<std::string> program_answer;
};

}  // namespace

void run_type(Machine& m, const Arguments& args) {
  if (!words_in_range(m, args, 1, 1)) return;
  const auto set = open_file_set(m, args.words[0], false, message::file_not_found);
  if (!set) return;
  // The exact name is looked up, and a path that names a directory gives no file.
  const Entry* file = set->named_directory || set->dir == nullptr ? nullptr : set->dir->find(set->pattern);
  if (file == nullptr || file->directory) {
    m.write_line(message::file_not_found);
    return;
  }
  // Written without a line end of its own; the file's text decides where the cursor stays.
  m.write(text_until_eof(file->data));
}

// Reads all the source files into memory, then finds the destination, then writes them one by one.
// The first failure ends the loop, but files written before it stay and are counted.
void run_copy(Machine& m, const Arguments& args) {
  if (!words_in_range(m, args, 1, 2)) return;
  if (is_console(args.words[0])) {
    copy_from_console(m, args);
    return;
  }
  const auto source = open_file_set(m, args.words[0], true, message::file_not_found);
  if (!source) return;
  std::vector<Copied> files;
  for (const Entry* e : matching_files(source->dir, source->pattern))
    files.push_back({e->name, e->data, e->stamp, e->program_answer});
  if (files.empty()) {
    m.write_line(message::file_not_found);
    write_files_copied(m, 0);
    return;
  }
  // Goes by what was typed, not by the count: a pattern that matches a single file still has it
  // named.
  const bool several = source->named_directory || source->pattern.is_pattern();
  // Each file copied of several is named, with the source's path as it was typed.
  std::string shown_prefix = typed_prefix(args.words[0]);
  if (source->named_directory) {
    const std::string& typed = args.words[0];
    const bool ends_in_separator = typed.ends_with('\\') || typed.ends_with(':');
    // X takes the place of a file name after the directory, with a separator added where none was
    // typed: "LETTERS" becomes "LETTERS\X" and "B:" becomes "B:X".
    shown_prefix = typed_prefix(typed + (ends_in_separator ? "X" : "\\X"));
  }
  const std::string dest_typed = args.words.size() > 1 ? args.words[1] : std::string();
  // Must come before the path is resolved, since CON is no file on the disk. The files are shown
  // as TYPE shows them, and each counts as copied.
  if (is_console(dest_typed)) {
    for (const Copied& f : files) {
      if (several) m.write_line(shown_prefix + f.name.text());
      m.write(text_until_eof(f.data));
    }
    write_files_copied(m, static_cast<int>(files.size()));
    return;
  }
  const Resolved r = resolve_path(dest_typed, m.where(), m.drives(), true);
  if (r.error == PathError::bad_drive) {
    m.write_line(message::invalid_drive);
    return;
  }
  Disk* disk = m.disk_or_ask(r.target.drive);
  if (disk == nullptr) return;
  DirPath dirs = r.target.dirs;
  std::optional<FileName> dest_name = r.target.name;
  Entry* dir = r.error == PathError::none ? Machine::find_directory(*disk, dirs) : nullptr;
  if (dir != nullptr && dest_name && !dest_name->is_pattern()) {
    Entry* named = dir->find(*dest_name);
    // An existing directory takes the files under their own names, so the name is cleared. `dirs`
    // must follow `dir`, because the tests for the same place and for the root use it.
    if (named != nullptr && named->directory) {
      dirs.push_back(*dest_name);
      dir = named;
      dest_name.reset();
    }
  }
  if (dir == nullptr) {
    m.write_line(message::invalid_directory);
    write_files_copied(m, 0);
    return;
  }

  // Several files onto one plain name are joined into it, as text.
  if (files.size() > 1 && dest_name && !dest_name->is_pattern()) {
    std::string joined;
    // Each part ends at its own end-of-file mark; otherwise the mark of the first file would hide
    // the text of the next.
    for (const Copied& f : files) joined += text_until_eof(f.data);
    // The result keeps the first file's name and stamp but is no program. `several` keeps its
    // value, so only the first name is shown.
    files = {Copied{files.front().name, joined, files.front().stamp, std::nullopt}};
  }

  // Uses `dirs` as settled above, with a destination directory already added to it.
  const bool same_place = r.target.drive == source->drive && dirs == source->dirs;
  int copied = 0;
  for (const Copied& f : files) {
    // Without a destination name the file keeps its own, a pattern is filled in from it, and a
    // plain name is used as it is. LETTER.TXT copied to *.BAK becomes LETTER.BAK.
    const FileName target =
        !dest_name ? f.name : (dest_name->is_pattern() ? f.name.renamed_by(*dest_name) : *dest_name);
    if (several) m.write_line(shown_prefix + f.name.text());
    // Tested after the name is shown, so the message follows the file it concerns. The files after
    // it are not copied.
    if (same_place && target == f.name) {
      m.write_line(message::copied_onto_itself);
      break;
    }
    // The copy gets the stamp of its source, unlike text typed after COPY CON, which gets the
    // present time.
    const PutResult put = put_file(*disk, *dir, dirs.empty(), target, f.data, f.stamp, f.program_answer);
    if (put == PutResult::no_space) {
      m.write_line(message::insufficient_disk_space);
      break;
    }
    if (put == PutResult::no_entry) {
      m.write_line(message::file_creation_error);
      break;
    }
    ++copied;
  }
  write_files_copied(m, copied);
}

void run_del(Machine& m, const Arguments& args) {
  if (!words_in_range(m, args, 1, 1)) return;
  const auto set = open_file_set(m, args.words[0], true, message::file_not_found);
  if (!set) return;
  const int drive = set->drive;
  const DirPath dirs = set->dirs;
  const FileName pattern = set->pattern;
  // Holds the drive, path and pattern by value and finds the directory again when it runs, since
  // the answer to the question may come after run_del has returned and the disk may have changed.
  auto erase = [drive, dirs, pattern](Machine& mm) {
    // Reads the drive directly and does not ask for a disk: if it is gone by now, the answer is
    // "File not found".
    Disk* disk = mm.drive(drive).disk ? &*mm.drive(drive).disk : nullptr;
    Entry* dir = disk != nullptr ? Machine::find_directory(*disk, dirs) : nullptr;
    if (dir == nullptr || matching_files(dir, pattern).empty()) {
      mm.write_line(message::file_not_found);
      return;
    }
    std::erase_if(dir->children, [&](const Entry& e) { return !e.directory && e.name.matches(pattern); });
  };
  // The question comes before any look for files, so DEL *.* asks even in an empty directory.
  if (!pattern.matches_everything()) {
    erase(m);
    return;
  }
  // Everything in a directory: DOS asks first, and asks again until the answer is Y or N.
  struct Ask {
    decltype(erase) then;
    void operator()(Machine& mm, std::string_view line) const {
      const auto first = line.find_first_not_of(" \t");
      // Only the first character that is no blank counts, so "yes" is Y. An empty line gives '\0',
      // which is neither answer, and the question is put again.
      const char answer = first == std::string_view::npos ? '\0' : line[first];
      if (answer == 'Y' || answer == 'y') {
        then(mm);
      } else if (answer != 'N' && answer != 'n') {
        mm.write(message::are_you_sure);
        mm.ask_line(*this);
      }
    }
  };
  m.write(message::are_you_sure);
  m.ask_line(Ask{erase});
}

void run_ren(Machine& m, const Arguments& args) {
  if (!words_in_range(m, args, 2, 2)) return;
  const std::string& new_typed = args.words[1];
  // The new name must be a bare one: REN changes names within a directory and moves nothing.
  if (new_typed.find_first_of(":\\") != std::string::npos) {
    m.write_line(message::invalid_parameter);
    return;
  }
  const auto set = open_file_set(m, args.words[0], true, message::duplicate_or_not_found);
  if (!set) return;
  const auto new_name = FileName::parse(new_typed, true);
  const std::vector<Entry*> files =
      set->named_directory ? std::vector<Entry*>{} : matching_files(set->dir, set->pattern);
  if (!new_name || files.empty()) {
    m.write_line(message::duplicate_or_not_found);
    return;
  }
  bool refused = false;
  // Only names change in this loop and no entry is added or removed, so the pointers stay valid.
  for (Entry* e : files) {
    const FileName renamed = e->name.renamed_by(*new_name);
    // Without this the search below would find the file itself and refuse it as a duplicate.
    if (renamed == e->name) continue;
    // Sees names given earlier in this loop, and directories too. REN *.TXT C.* with A.TXT and
    // B.TXT makes the first C.TXT and refuses the second, which keeps its name.
    if (set->dir->find(renamed) != nullptr) {
      refused = true;
      continue;
    }
    e->name = renamed;
  }
  // Written once, however many files were refused; the others stay renamed.
  if (refused) m.write_line(message::duplicate_or_not_found);
}

}  // namespace zeft::dos
