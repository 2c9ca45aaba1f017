/*
 * Translates a practice frame between its TOML table and the PracticeFrame model. Reader walks the
 * table from the top down, disks first and then the goal, reporting each problem at its node and
 * mostly carrying on, so one pass can show several. practice_source writes the same keys back,
 * leaving out what is empty or at its default. The two halves must change together: line ends,
 * "^Z", stamps and the order of folders are each written in the form the reader takes.
 */
#include "practice_source.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "dos/line_editor.h"
#include "dos/paths.h"
#include "platform/code_page.h"
#include "toml_text.h"

namespace zeft::course {

namespace {

using dos::Disk;
using dos::Entry;
using dos::FileCondition;

// A file's text in the source: UTF-8, each "\n" a DOS line end (CR LF) unless `exact` says the
// bytes are as written; characters below 128 stand for themselves, the others for their code
// page 866 byte.
std::optional<std::string> file_bytes(std::string_view utf8, bool exact, std::string& bad) {
  // "a\nb" becomes the four bytes a, CR, LF, b, or three with `exact`. One character the code page
  // lacks ends the conversion with nullopt, and `bad` then holds that character for the message.
  std::string out;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const char32_t ch = platform::next_utf8(utf8, pos);
    if (ch == U'\n' && !exact) {
      out += "\r\n";
    } else if (ch < 0x80) {
      // Copied before the code page is asked, so control characters below 32 pass through as they
      // are.
      out += static_cast<char>(ch);
    } else if (auto b = platform::cp866_from_unicode(ch)) {
      out += static_cast<char>(*b);
    } else {
      bad.clear();
      platform::append_utf8(bad, ch);
      return std::nullopt;
    }
  }
  return out;
}

// Whether the bytes read back from their DOS text form: line ends all CR LF.
bool dos_text(std::string_view bytes) {
  // Each CR needs an LF after it and each LF a CR before it: "A\r\n" passes, "A\n" doesn't, and
  // empty data does.
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n')) return false;
    if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) return false;
  }
  return true;
}

// The way back from file_bytes. Unless `exact`, the CR of each CR LF is dropped, since file_bytes
// puts it in again; a CR standing alone is kept.
std::string text_of(std::string_view bytes, bool exact) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<std::uint8_t>(bytes[i]);
    if (!exact && b == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    if (b < 0x80) out += static_cast<char>(b);
    else platform::append_utf8(out, platform::glyph_of(b));
  }
  return out;
}

// Reads one practice table. Its helpers report a problem through error_ and then return something
// usable (null, nullopt, false or an empty string), so a result may be incomplete and counts only
// if nothing was reported.
class Reader {
 public:
  explicit Reader(const SourceError& error) : error_(error) {}

  // Gives nullopt only when the node isn't a table; after other errors the frame is returned with
  // what could be read.
  std::optional<course_data::PracticeFrame> practice(const toml::node& node) {
    const toml::table* t = table(node, "dos");
    if (!t) return std::nullopt;
    known(*t, {"fresh", "a", "b", "goal"}, "dos");
    course_data::PracticeFrame p;
    const toml::node* a = t->get("a");
    const toml::node* b = t->get("b");
    if (a) {
      dos::DiskSetup setup;
      // The setup is kept even when disk a can't be read, so `fresh` below doesn't complain about
      // missing disks as well.
      if (auto d = disk(*a, "disk a")) setup.a = std::move(*d);
      if (b) drive_b(*b, setup);
      p.disks = std::move(setup);
    } else if (b) {
      error_(*b, "`b` without `a`: a frame with disks of its own names the disk in A: too");
    }
    if (const toml::node* n = t->get("fresh")) {
      if (!n->is_boolean()) error_(*n, "fresh must be true or false");
      else p.fresh_disks = n->as_boolean()->get();
      // `fresh = false` without disks is accepted, as it asks for nothing.
      if (p.fresh_disks && !p.disks) error_(*n, "`fresh` needs the frame's own disks (`a`)");
    }
    if (const toml::node* g = t->get("goal")) goal(*g, p.goal);
    else error_(node, "a practice frame needs a `goal`");
    return p;
  }

 private:
  const toml::table* table(const toml::node& node, std::string_view what) {
    const auto* t = node.as_table();
    if (!t) error_(node, std::string(what) + " must be a table ({ key = value, ... })");
    return t;
  }
  // Unknown keys are reported with the list of known ones, but don't stop the reading of the
  // others. A new key has to be added to the caller's list as well as read.
  void known(const toml::table& t, std::initializer_list<std::string_view> keys, std::string_view where) {
    for (const auto& [key, value] : t) {
      if (std::find(keys.begin(), keys.end(), key.str()) != keys.end()) continue;
      std::string list;
      for (std::string_view k : keys) list += (list.empty() ? "" : ", ") + std::string(k);
      error_(value, "unknown key `" + std::string(key.str()) + "` in " + std::string(where) + " (known: " + list + ")");
    }
  }
  // An absent key gives nullopt silently, a value of the wrong type gives it after a report.
  // Callers can't tell the two apart, so one that needs the key adds its own error.
  std::optional<std::string> string(const toml::node* node, std::string_view what) {
    if (!node) return std::nullopt;
    if (const auto* s = node->as_string()) return s->get();
    error_(*node, std::string(what) + " must be a text in quotes");
    return std::nullopt;
  }
  bool boolean(const toml::node* node, std::string_view what) {
    if (!node) return false;
    if (const auto* v = node->as_boolean()) return v->get();
    error_(*node, std::string(what) + " must be true or false");
    return false;
  }
  // `bad` is filled only when the conversion fails; the empty string then stands in, so reading
  // can go on.
  std::string bytes(const toml::node& node, const std::string& utf8, bool exact, std::string_view what) {
    std::string bad;
    auto out = file_bytes(utf8, exact, bad);
    if (!out) error_(node, std::string(what) + ": code page 866 has no \"" + bad + "\"");
    return out.value_or("");
  }

  // Two members carry the answer: setup.drive_b says whether there is a drive, setup.b whether a
  // disk is in it. "none" leaves both as they were, "empty" sets only the first, and a table sets
  // both. Any other text falls through to the error at the end.
  void drive_b(const toml::node& node, dos::DiskSetup& setup) {
    if (const auto* s = node.as_string()) {
      if (s->get() == "none") return;
      if (s->get() == "empty") {
        setup.drive_b = true;
        return;
      }
    } else if (node.is_table()) {
      setup.drive_b = true;
      setup.b = disk(node, "disk b");
      return;
    }
    error_(node, "b is \"none\", \"empty\" or a disk ({ label = ..., files = [...] })");
  }

  std::optional<Disk> disk(const toml::node& node, std::string_view what) {
    const toml::table* t = table(node, what);
    if (!t) return std::nullopt;
    known(*t, {"label", "files"}, what);
    Disk d;
    // A label is taken as exact, so a line end in it isn't widened to CR LF.
    if (auto label = string(t->get("label"), "label")) d.label = bytes(*t->get("label"), *label, true, "label");
    if (const toml::node* files = t->get("files")) {
      const auto* list = files->as_array();
      if (!list) error_(*files, "files is a list of { path = ..., text = ... }");
      else
        for (const toml::node& f : *list) entry(f, d);
    }
    return d;
  }

  // Builds the whole entry first and hands it to place() last, which puts it in the tree. Errors
  // in the contents don't keep it off the disk, so later files inside a folder still find it.
  void entry(const toml::node& node, Disk& disk) {
    const toml::table* t = table(node, "a file");
    if (!t) return;
    known(*t, {"path", "text", "exact", "folder", "size", "says", "stamp"}, "a file");
    const auto path = string(t->get("path"), "path");
    if (!path) {
      error_(node, "a file needs a `path`");
      return;
    }
    Entry e;
    e.directory = boolean(t->get("folder"), "folder");
    const bool exact = boolean(t->get("exact"), "exact");
    if (auto text = string(t->get("text"), "text")) e.data = bytes(*t->get("text"), *text, exact, "text");
    // `exact` covers only `text`; in the answer each "\n" becomes CR LF.
    if (auto says = string(t->get("says"), "says")) e.program_answer = bytes(*t->get("says"), *says, false, "says");
    if (const toml::node* size = t->get("size")) {
      const auto* v = size->as_integer();
      // The disk's capacity in data clusters is the upper limit, itself allowed; the product is
      // worked out in 64 bits to match the TOML integer.
      constexpr std::int64_t disk_bytes = std::int64_t{Disk::data_clusters} * Disk::cluster_bytes;
      // The range is tested first, so the zero-filled data is never made larger than a disk.
      if (!v || v->get() < 0 || v->get() > disk_bytes)
        error_(*size, "size must be a whole number of bytes from 0 to " + std::to_string(disk_bytes));
      else if (t->get("text")) error_(*size, "give either `text` or `size`");
      else e.data.assign(static_cast<std::size_t>(v->get()), '\0');
    }
    if (e.directory && (t->get("text") || t->get("size") || t->get("says")))
      error_(node, "a folder has no `text`, `size` or `says`");
    if (const toml::node* n = t->get("stamp")) stamp(*n, e.stamp);
    place(node, *path, std::move(e), disk);
  }

  // `out` is written only at the end, so a refused stamp leaves the entry with its default one.
  void stamp(const toml::node& node, dos::Stamp& out) {
    const auto text = string(&node, "stamp");
    if (!text) return;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    char tail = 0;
    // sscanf returns how many fields it filled: "1987-03-17 12:00" gives 5, with ":30" added 6.
    // The %c catches text after the seconds: "1987-03-17 12:00:30x" gives 7 and is refused.
    const int n = std::sscanf(text->c_str(), "%d-%d-%d %d:%d:%d%c", &y, &mo, &d, &h, &mi, &s, &tail);
    // The limits are those of a DOS date and time: the year is kept as 0 to 127 from 1980, and the
    // seconds in steps of two, hence the even number.
    if ((n != 5 && n != 6) || y < 1980 || y > 2107 || mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 ||
        s > 59 || s % 2 != 0) {
      error_(node, "stamp is \"YYYY-MM-DD hh:mm\" (seconds, when given, even), from 1980 to 2107");
      return;
    }
    out = dos::Stamp::of(y, mo, d, h, mi, s);
  }

  // Puts the entry at its path: every folder on the way must come before it.
  void place(const toml::node& node, const std::string& path, Entry e, Disk& disk) {
    // Walks down one folder per turn. For "DOCS\LETTER.TXT" the cut is at 4, DOCS is found and
    // becomes dir, and rest is "LETTER.TXT"; that has no backslash, so it is the entry's own name
    // and is added there.
    Entry* dir = &disk.root();
    std::string_view rest = path;
    for (;;) {
      const auto cut = rest.find('\\');
      const std::string_view part = rest.substr(0, cut);
      const auto name = dos::FileName::parse(part, false);
      // Comparing the parsed name's text with the part as written refuses a spelling that parsing
      // would change, so the source shows names just as the disk holds them.
      if (!name || dos::is_dot_name(part) || name->text() != part) {
        error_(node, "\"" + std::string(part) + "\" in \"" + path +
                         "\" is not an 8.3 name as DOS shows it (capitals, up to 8 and 3 characters, none of "
                         "\"/\\[]:|<>+=;,*?)");
        return;
      }
      if (cut == std::string_view::npos) {
        // A file and a folder can't share a name either: find() looks among all the children of
        // dir.
        if (dir->find(*name)) {
          error_(node, "\"" + path + "\" is on the disk twice");
          return;
        }
        e.name = *name;
        dir->children.push_back(std::move(e));
        return;
      }
      Entry* next = dir->find(*name);
      // Folders aren't made on the way, so the list must name a folder before what is in it;
      // write_disk keeps that order.
      if (!next || !next->directory) {
        error_(node, "\"" + path + "\": the folder " + name->text() + " comes first, with `folder = true`");
        return;
      }
      dir = next;
      rest.remove_prefix(cut + 1);
    }
  }

  // `first`, `before`, `after` and `output` all need `command` and are reported without it, though
  // what they hold is still stored.
  void goal(const toml::node& node, dos::Goal& g) {
    const toml::table* t = table(node, "goal");
    if (!t) return;
    known(*t, {"first", "command", "before", "after", "output", "directory", "files"}, "goal");
    if (const toml::node* first = t->get("first")) {
      commands_first(*first, g);
      if (!t->get("command")) error_(*first, "goal first comes with the goal `command` that is run after it");
    }
    if (auto c = string(t->get("command"), "command")) g.command = bytes(*t->get("command"), *c, true, "command");
    if (auto o = string(t->get("output"), "output")) {
      if (*o == "paused") {
        g.output = dos::OutputGoal::paused;
      } else if (*o == "stopped") {
        g.output = dos::OutputGoal::stopped;
      } else {
        error_(*t->get("output"), "goal output is \"paused\" or \"stopped\"");
      }
      if (!t->get("command")) error_(*t->get("output"), "goal output is about the output of the goal `command`");
    }
    if (const toml::node* before = t->get("before")) {
      typed_lines(*before, "before", "before", g.lines_before);
      if (!t->get("command")) error_(*before, "goal before comes with the goal `command` that F9 types after it");
    }
    if (const toml::node* after = t->get("after")) {
      typed_lines(*after, "after", "after", g.lines_after);
      if (!t->get("command")) error_(*after, "goal after comes with the goal `command` that F9 types before it");
    }
    // Kept in UTF-8 as written, unlike the command, which goes to code page 866; practice_source
    // writes it back without converting, and the paths of goal files are treated alike.
    if (auto d = string(t->get("directory"), "directory")) g.current_directory = *d;
    if (const toml::node* files = t->get("files")) {
      const auto* list = files->as_array();
      if (!list) error_(*files, "goal files is a list of { path = ..., text = ... } or { path = ..., absent = true }");
      else
        for (const toml::node& f : *list) condition(f, g);
    }
    // `first`, `before` and `after` don't count here: by themselves they describe no state to
    // reach.
    if (!g.command && !g.current_directory && g.files.empty())
      error_(node, "the goal says nothing to do: give a `command`, a `directory` or `files`");
  }

  // The commands the learner runs first, in order, before the goal's command.
  void commands_first(const toml::node& node, dos::Goal& g) {
    // An empty or overlong list is refused as a whole; within a good list, an item that isn't a
    // string is skipped and the others are read.
    const auto* list = node.as_array();
    if (!list || list->empty() || list->size() > dos::Goal::most_commands_first) {
      error_(node, "goal first is a list of 1 to " + std::to_string(dos::Goal::most_commands_first) +
                       " commands run, in this order, before the goal `command`");
      return;
    }
    for (const toml::node& line : *list) {
      const auto* s = line.as_string();
      if (!s) {
        error_(line, "goal first is a list of commands (strings)");
        continue;
      }
      std::string command = bytes(line, s->get(), true, "a command first");
      // Measured after the conversion, so a Cyrillic letter counts as one character and not as its
      // two UTF-8 bytes.
      if (command.empty() || command.size() > dos::LineEditor::buffer_chars)
        error_(line, "a command first takes 1 to " + std::to_string(dos::LineEditor::buffer_chars) +
                         " characters of DOS's line");
      // The cast matters: where char is signed, bytes from 128 up are negative and would pass for
      // control characters.
      if (std::any_of(command.begin(), command.end(), [](char ch) { return static_cast<unsigned char>(ch) < 32; }))
        error_(line, "a command first is one line, with no control characters");
      g.commands_first.push_back(std::move(command));
    }
  }

  // What F9 types before or after the command, a line at a time; "^Z" in a line stands for F6's
  // ^Z. `key` is the goal's key, `side` "before" or "after".
  void typed_lines(const toml::node& node, const std::string& key, const std::string& side,
                   std::vector<std::string>& lines) {
    // `before` and `after` share this code and the one limit, most_lines_before.
    const auto* list = node.as_array();
    if (!list || list->empty() || list->size() > dos::Goal::most_lines_before) {
      error_(node, "goal " + key + " is a list of 1 to " + std::to_string(dos::Goal::most_lines_before) +
                       " lines that F9 types " + side + " the command");
      return;
    }
    const std::string what = "a line " + side + " the command";
    for (const toml::node& line : *list) {
      const auto* s = line.as_string();
      if (!s) {
        error_(line, "goal " + key + " is a list of lines (strings)");
        continue;
      }
      std::string typed = bytes(line, s->get(), true, what);
      // Two characters become the single byte 26, before the length is measured, so "^Z" takes one
      // place of the line. The loop ends because the new byte can't form another "^Z".
      for (std::size_t at; (at = typed.find("^Z")) != std::string::npos;) typed.replace(at, 2, 1, '\x1a');
      if (typed.size() > dos::LineEditor::buffer_chars)
        error_(line, what + " is longer than the " + std::to_string(dos::LineEditor::buffer_chars) +
                         " characters of DOS's line");
      // Only line ends and tabs are refused, not all control characters, as byte 26 has just been
      // put in. An empty line is allowed, unlike in `first`.
      if (typed.find_first_of("\r\n\t") != std::string::npos) error_(line, what + " is one line");
      lines.push_back(std::move(typed));
    }
  }

  // With a path alone, the condition keeps its default kind; `text` and `absent` each choose
  // another.
  void condition(const toml::node& node, dos::Goal& g) {
    const toml::table* t = table(node, "a goal file");
    if (!t) return;
    known(*t, {"path", "text", "absent"}, "a goal file");
    FileCondition c;
    if (auto p = string(t->get("path"), "path")) c.path = *p;
    else error_(node, "a goal file needs a `path`");
    const bool absent = boolean(t->get("absent"), "absent");
    if (auto text = string(t->get("text"), "text")) {
      c.kind = FileCondition::Kind::has_text;
      // Exact, so "\n" in a goal's text stays a lone LF and isn't made CR LF as in a disk's file;
      // practice_source writes it back as exact too.
      c.text = bytes(*t->get("text"), *text, true, "text");
      if (absent) error_(node, "a file that must be gone has no `text`");
    }
    // Set after the text, so `absent` wins when both are given and the error has been reported.
    if (absent) c.kind = FileCondition::Kind::absent;
    g.files.push_back(std::move(c));
  }

  // Held by reference: the callback must outlive the Reader, which read_practice makes for a
  // single call.
  const SourceError& error_;
};

// Writes the disk as a flat list of full paths, the form that entry() and place() read.
void write_disk(std::ostringstream& out, const Disk& disk) {
  out << "{ label = " << toml_string(text_of(disk.label, true)) << ", files = [\n";
  // A named struct, so that the walk can call itself for the folders inside a folder.
  struct Walk {
    std::ostringstream& out;
    void operator()(const Entry& dir, const std::string& prefix) {
      for (const Entry& e : dir.children) {
        const std::string path = prefix + e.name.text();
        out << "    { path = " << toml_string(path);
        if (e.directory) {
          // A program whose data is all zeros is written by its length, as `size` makes just such
          // bytes: 100 zeros give "size = 100". Empty data passes the test too and gives "size =
          // 0".
          out << ", folder = true";
        } else if (e.program_answer && std::all_of(e.data.begin(), e.data.end(), [](char c) { return c == '\0'; })) {
          out << ", size = " << e.data.size();
        } else {
          // Data with a lone CR or LF would change if read as DOS text, so it is written with
          // `exact`.
          const bool exact = !dos_text(e.data);
          out << ", text = " << toml_string(text_of(e.data, exact));
          if (exact) out << ", exact = true";
        }
        if (e.program_answer) out << ", says = " << toml_string(text_of(*e.program_answer, false));
        // A default stamp is left out; the reader keeps the default when the key is absent.
        if (!(e.stamp == dos::Stamp{})) {
          char stamp[40];
          // The low five bits of the time count two-second steps, so 15 is written as 30. The
          // result is even, as the reader demands.
          std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d", e.stamp.year(), e.stamp.month(),
                        e.stamp.day(), e.stamp.hour(), e.stamp.minute(), (e.stamp.time & 31) * 2);
          out << ", stamp = \"" << stamp << '"';
        }
        out << " },\n";
        // The folder's own line is already out when its contents follow, with a prefix such as
        // "DOCS\", so place() finds it.
        if (e.directory) (*this)(e, path + "\\");
      }
    }
  };
  Walk{out}(disk.root(), "");
  out << "] }";
}

}  // namespace

std::optional<course_data::PracticeFrame> read_practice(const toml::node& node, const SourceError& error) {
  return Reader(error).practice(node);
}

std::string practice_source(const course_data::PracticeFrame& p) {
  std::ostringstream out;
  out << "\n[frame.dos]\n";
  if (p.disks) {
    // Written only along with disks, because the reader refuses `fresh = true` without `a`.
    if (p.fresh_disks) out << "fresh = true\n";
    out << "a = ";
    write_disk(out, p.disks->a);
    out << '\n';
    // No drive means no `b` line, which the reader takes like "none"; a drive without a disk
    // becomes "empty".
    if (p.disks->drive_b) {
      out << "b = ";
      if (p.disks->b) write_disk(out, *p.disks->b);
      else out << "\"empty\"";
      out << '\n';
    }
  }
  out << "goal = { ";
  bool first = true;
  // Writes the comma before each key but the first and returns the stream, so any key can be left
  // out without a stray comma.
  auto sep = [&]() -> std::ostringstream& {
    if (!first) out << ", ";
    first = false;
    return out;
  };
  if (!p.goal.commands_first.empty()) {
    sep() << "first = [";
    for (std::size_t i = 0; i < p.goal.commands_first.size(); ++i) {
      out << (i ? ", " : "") << toml_string(text_of(p.goal.commands_first[i], true));
    }
    out << "]";
  }
  if (p.goal.command) sep() << "command = " << toml_string(text_of(*p.goal.command, true));
  auto lines = [&](const char* key, const std::vector<std::string>& typed) {
    if (typed.empty()) return;
    sep() << key << " = [";
    for (std::size_t i = 0; i < typed.size(); ++i) {
      std::string line = text_of(typed[i], true);
      // Undoes what typed_lines did: byte 26 becomes "^Z" again, so no control character stands in
      // the source for it.
      for (std::size_t at; (at = line.find('\x1a')) != std::string::npos;) line.replace(at, 1, "^Z");
      out << (i ? ", " : "") << toml_string(line);
    }
    out << "]";
  };
  lines("before", p.goal.lines_before);
  lines("after", p.goal.lines_after);
  // OutputGoal::none writes nothing, as the reader has no word for it.
  if (p.goal.output == dos::OutputGoal::paused) sep() << "output = \"paused\"";
  if (p.goal.output == dos::OutputGoal::stopped) sep() << "output = \"stopped\"";
  if (p.goal.current_directory) sep() << "directory = " << toml_string(*p.goal.current_directory);
  if (!p.goal.files.empty()) {
    sep() << "files = [";
    for (std::size_t i = 0; i < p.goal.files.size(); ++i) {
      const FileCondition& c = p.goal.files[i];
      out << (i ? ", " : "") << "{ path = " << toml_string(c.path);
      // A condition of neither kind is written with its path alone, which reads back as the
      // default kind.
      if (c.kind == FileCondition::Kind::has_text) out << ", text = " << toml_string(text_of(c.text, true));
      if (c.kind == FileCondition::Kind::absent) out << ", absent = true";
      out << " }";
    }
    out << "]";
  }
  out << " }\n";
  return out.str();
}

}  // namespace zeft::course
