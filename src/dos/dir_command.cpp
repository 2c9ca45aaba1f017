// DIR: the volume line, "Directory of", one line per entry (or five names a row with /W), and the
// count with the bytes free; /P waits for a key after each screenful.
//
//   LETTER   TXT      120  12-24-87  10:05p
//   LETTERS      <DIR>     12-24-87  10:05p
//           2 File(s)    360448 bytes free
#include <cstdio>
#include <memory>
#include <vector>

#include "dos/commands.h"
#include "dos/machine.h"
#include "dos/messages.h"

namespace zeft::dos {
namespace {

constexpr int wide_columns = 5;
constexpr std::string_view wide_gap = "    ";

// The lines left to show and how many fit before the next "Strike a key".
struct Pager {
  std::shared_ptr<const std::vector<std::string>> lines;
  std::size_t next = 0;

  // Writes lines from `next` on until the page is full or the list ends. On a full page it leaves
  // the rest to a key callback and returns, so nothing here blocks while DOS waits for the key.
  void show(Machine& m) {
    const auto page = static_cast<std::size_t>(m.page_lines());
    std::size_t on_page = 0;
    while (next < lines->size()) {
      // Tested only while a line is left, so a listing that exactly fills the page ends without
      // asking for a key.
      if (on_page == page) {
        m.write(message::strike_a_key);
        // The copy carries `next` and a share in the lines, so the callback can go on after this
        // pager and run_dir are gone.
        Pager rest = *this;
        m.ask_key([rest](Machine& mm, const platform::KeyCode&) mutable {
          mm.write("\r\n");
          rest.show(mm);
        });
        return;
      }
      m.write_line((*lines)[next++]);
      ++on_page;
    }
  }
};

// Whether the last part of a path as typed has an extension at all ("FOO" lists FOO.*).
bool last_part_has_dot(std::string_view typed) {
  // Cuts at the last separator first, so a dot in a directory's name does not count: "A.B\FOO" has
  // no extension.
  const auto cut = typed.find_last_of("\\:");
  const std::string_view last = cut == std::string_view::npos ? typed : typed.substr(cut + 1);
  return last.find('.') != std::string_view::npos;
}

std::string listing_line(const Entry& e, std::string_view shown_name) {
  char text[64];
  // Hours 0 and 12 both show as 12: 0:05 is 12:05a, 12:05 is 12:05p and 22:05 is 10:05p.
  const int hour = e.stamp.hour() % 12 == 0 ? 12 : e.stamp.hour() % 12;
  const char half = e.stamp.hour() < 12 ? 'a' : 'p';
  char when[32];
  std::snprintf(when, sizeof when, "  %2d-%02d-%02d  %2d:%02d%c", e.stamp.month(), e.stamp.day(), e.stamp.year() % 100,
                hour, e.stamp.minute(), half);
  if (e.directory) {
    // The widths of both forms must agree for the dates to line up: 12 + 1 + 5 for <DIR> + 3 makes
    // 21, as does 12 + 9 for a file.
    std::snprintf(text, sizeof text, "%.12s %s   ", std::string(shown_name).c_str(),
                  std::string(message::dir_marker).c_str());
  } else {
    std::snprintf(text, sizeof text, "%.12s%9u", std::string(shown_name).c_str(), e.size());
  }
  return std::string(text) + when;
}

std::string files_line(int files, std::int64_t bytes_free) {
  char text[64];
  std::snprintf(text, sizeof text, "%9d File(s) %7lld bytes free", files, static_cast<long long>(bytes_free));
  return text;
}

// Builds the whole answer before any of it is written, which lets /P stop between lines. A null
// `dir` still gets the volume and directory headings, then "File not found".
std::vector<std::string> directory_listing(const Disk& disk, int drive, const DirPath& dirs, const Entry* dir,
                                           const FileName& pattern, bool wide) {
  std::vector<std::string> lines;
  lines.emplace_back();
  lines.push_back(std::string(message::volume_is) + drive_letter(drive) +
                  (disk.label.empty() ? std::string(message::has_no_label) : " is " + disk.label));
  lines.push_back(std::string(message::directory_of) + path_text(drive, dirs));
  lines.emplace_back();

  // Each entry to list: the 12-character name column and the entry.
  std::vector<std::pair<std::string, const Entry*>> shown;
  if (dir != nullptr) {
    // A subdirectory starts with "." and "..", stamped as it is.
    if (!dirs.empty() && pattern.matches_everything()) {
      // Both rows go into `shown`, so they count as files: an empty subdirectory reports 2
      // File(s).
      shown.emplace_back(".           ", dir);
      shown.emplace_back("..          ", dir);
    }
    for (const Entry& e : dir->children) {
      if (e.name.matches(pattern)) shown.emplace_back(e.name.listing_column(), &e);
    }
  }
  if (shown.empty()) {
    lines.push_back(std::string(message::file_not_found));
    return lines;
  }
  if (wide) {
    std::string row;
    for (std::size_t i = 0; i < shown.size(); ++i) {
      if (i % wide_columns != 0) row += wide_gap;
      row += shown[i].first;
      // A row closes at its fifth name or at the last one: seven names make rows of five and two.
      // The padding of the final name is cut off.
      if (i % wide_columns == wide_columns - 1 || i + 1 == shown.size()) {
        lines.push_back(row.substr(0, row.find_last_not_of(' ') + 1));
        row.clear();
      }
    }
  } else {
    for (const auto& [name, e] : shown) lines.push_back(listing_line(*e, name));
  }
  lines.push_back(files_line(static_cast<int>(shown.size()), disk.bytes_free()));
  return lines;
}

}  // namespace

// Checks switches and words before it asks for the disk, so a mistyped line is answered without
// one.
void run_dir(Machine& m, const Arguments& args) {
  bool wide = false;
  bool paged = false;
  for (char s : args.switches) {
    if (s == 'W') {
      wide = true;
    } else if (s == 'P') {
      paged = true;
    } else {
      m.write_line(message::invalid_parameter);
      return;
    }
  }
  if (args.words.size() > 1) {
    m.write_line(message::invalid_number_of_parameters);
    return;
  }
  const std::string typed = args.words.empty() ? std::string() : args.words[0];
  const Resolved r = resolve_path(typed, m.where(), m.drives(), true);
  if (r.error == PathError::bad_drive) {
    m.write_line(message::invalid_drive);
    return;
  }
  Disk* disk = m.disk_or_ask(r.target.drive);
  if (disk == nullptr) return;

  DirPath dirs = r.target.dirs;
  FileName pattern = FileName::any();
  // A path that does not resolve is no error of its own here: `dir` stays null and the listing
  // says "File not found".
  Entry* dir = r.error == PathError::none ? Machine::find_directory(*disk, dirs) : nullptr;
  if (dir != nullptr && r.target.name) {
    const Entry* named = r.target.name->is_pattern() ? nullptr : dir->find(*r.target.name);
    if (named != nullptr && named->directory) {
      // The name joins the path as well, because the "Directory of" line and the "." and ".." rows
      // go by `dirs`.
      dirs.push_back(*r.target.name);
      dir = Machine::find_directory(*disk, dirs);
    } else if (last_part_has_dot(typed)) {
      pattern = *r.target.name;
    } else {
      // The typed part had no dot, so this adds its only extension: LETTER is looked up as
      // LETTER.* and finds LETTER.TXT.
      pattern = *FileName::parse(r.target.name->text() + ".*", true);
    }
  }
  // Shared because a paged listing outlives this call. Later pages show the disk as it was when
  // DIR ran.
  auto lines = std::make_shared<const std::vector<std::string>>(
      directory_listing(*disk, r.target.drive, dirs, dir, pattern, wide));
  if (!paged) {
    for (const std::string& line : *lines) m.write_line(line);
    return;
  }
  Pager{lines}.show(m);
}

}  // namespace zeft::dos
