/*
 * Converts disk setups and goals to compact byte strings and back. Writer and Reader handle the
 * plain integers and length-prefixed texts; the functions above them must write and read the parts
 * in exactly the same order, as nothing in the bytes names a field. Decoding is strict: ranges,
 * names and paths are checked while reading, and leftover bytes are refused. A failed check throws
 * Refused, which decode_setup and decode_goal turn into an error text, so callers get either a
 * whole value or a reason.
 */
#include "course_data/stored_forms.h"

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace zeft::course_data {

// The DOS machine's disks, files and goals, in their stored forms.
using namespace zeft::dos;

namespace {

constexpr std::size_t max_label_chars = 11;
// With a 63-character directory path this comes to 63 + 1 + 12 = 76, and a goal's file path, with
// its drive in front, to 79.
constexpr std::size_t max_file_path_chars = Disk::max_path_chars + 1 + 12;  // and "\NAME.EXT"
constexpr std::size_t max_goal_directory_chars = 3 + Disk::max_path_chars;  // "A:\" and the path
constexpr std::size_t max_goal_file_chars = 3 + max_file_path_chars;
constexpr std::size_t max_file_conditions = 16;
constexpr std::size_t max_command_chars = 127;
constexpr char ctrl_z = '\x1a';
constexpr std::uint32_t max_file_bytes = static_cast<std::uint32_t>(Disk::data_clusters) * Disk::cluster_bytes;

// These numbers are stored in the bytes, so changing one changes the meaning of existing files.
enum class Kind : std::uint8_t { file = 0, directory = 1, program = 2 };
// Set on a file's or a program's kind when its bytes are all zero: only their count is stored, as
// a lesson gives most programs a size and no content.
constexpr std::uint32_t zero_filled_bit = 0x80;

// True for an empty string too, so callers test for emptiness separately.
bool all_zero(std::string_view bytes) { return bytes.find_first_not_of('\0') == std::string_view::npos; }

class Writer {
 public:
  // Keeps only the low 8 bits. A length written this way must be at most 255, or the reader will
  // lose its place.
  void u8(std::size_t v) { out_ += static_cast<char>(v & 0xFF); }
  void u16(std::size_t v) {
    u8(v);
    u8(v >> 8);
  }
  // Low half first, each half low byte first: 0x00012345 becomes 45 23 01 00.
  void u32(std::size_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  }
  void bytes(std::string_view s) { out_ += s; }
  // Moves the buffer out, so this is the last call on a Writer.
  std::string take() { return std::move(out_); }

 private:
  std::string out_;
};

// A refusal: thrown inside the decoder only, caught at its edge.
struct Refused : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Reads through a view, so the input must outlive the Reader. Each read either succeeds whole or
// throws Refused.
class Reader {
 public:
  explicit Reader(std::string_view in) : in_(in) {}
  std::uint32_t u8() {
    need(1);
    return static_cast<unsigned char>(in_[pos_++]);
  }
  std::uint32_t u16() {
    // The low byte is read in a statement of its own because C++ does not fix which operand of |
    // is evaluated first; in one expression the two bytes could change places. u32 does the same
    // with its halves.
    const std::uint32_t low = u8();
    return low | (u8() << 8);
  }
  std::uint32_t u32() {
    const std::uint32_t low = u16();
    return low | (u16() << 16);
  }
  std::string bytes(std::size_t n) {
    need(n);
    std::string out(in_.substr(pos_, n));
    pos_ += n;
    return out;
  }
  void expect_end() const {
    if (pos_ != in_.size()) throw Refused("bytes after the end");
  }

 private:
  void need(std::size_t n) const {
    // pos_ never passes the end, so the subtraction cannot wrap, whereas pos_ + n could where
    // std::size_t is 32 bits wide.
    if (in_.size() - pos_ < n) throw Refused("cut short");
  }
  std::string_view in_;
  std::size_t pos_ = 0;
};

// Writes each directory before its contents, with full paths from the root: "DOS", then
// "DOS\FORMAT.COM". read_disk depends on this order, as it hangs each entry on a directory it has
// already built.
void write_entries(Writer& w, const Entry& dir, const std::string& prefix) {
  for (const Entry& e : dir.children) {
    const std::string path = prefix + e.name.text();
    const Kind kind = e.directory ? Kind::directory : (e.program_answer ? Kind::program : Kind::file);
    // An empty file is left unmarked, since read_disk refuses the zero-filled mark with a size of
    // 0.
    const bool zero_filled = kind != Kind::directory && !e.data.empty() && all_zero(e.data);
    w.u8(static_cast<std::size_t>(kind) | (zero_filled ? zero_filled_bit : 0));
    w.u8(path.size());
    w.bytes(path);
    w.u16(e.stamp.date);
    w.u16(e.stamp.time);
    if (kind != Kind::directory) {
      w.u32(e.data.size());
      if (!zero_filled) w.bytes(e.data);
    }
    if (kind == Kind::program) {
      w.u16(e.program_answer->size());
      w.bytes(*e.program_answer);
    }
    if (e.directory) write_entries(w, e, path + "\\");
  }
}

// Must count exactly what write_entries writes, as read_disk loops by this number. A root with one
// file and one directory of two files gives 4.
std::size_t count_entries(const Entry& dir) {
  std::size_t n = 0;
  for (const Entry& e : dir.children) n += 1 + (e.directory ? count_entries(e) : 0);
  return n;
}

void write_disk(Writer& w, const Disk& disk) {
  w.u8(disk.label.size());
  w.bytes(disk.label);
  w.u16(count_entries(disk.root()));
  write_entries(w, disk.root(), "");
}

// Takes an unsigned char so that codes above 127 pass the first test. The blank is let through
// before the file-name rule is asked; small Latin letters are refused.
bool is_label_char(unsigned char ch) {
  return ch >= 32 && (ch == ' ' || !is_forbidden_name_char(ch)) && ch != '*' && ch != '?' && ch != '.' &&
         !(ch >= 'a' && ch <= 'z');
}

// The part of an 8.3 name in the form the disk keeps, or a refusal.
FileName canonical_name(std::string_view part) {
  // The parsed name is compared with the text it came from, so a spelling that parse accepts but
  // writes differently is refused. Each name thus has one stored form.
  const auto name = FileName::parse(part, false);
  if (!name || name->text() != part) throw Refused("not an 8.3 name in capitals: " + std::string(part));
  return *name;
}

// The low five bits of a DOS time count two-second steps: 29 means 58 seconds, while 30 and 31
// would mean 60 and 62.
void check_stamp(const Stamp& s) {
  if (s.month() < 1 || s.month() > 12 || s.day() < 1 || s.hour() > 23 || s.minute() > 59 || (s.time & 31) > 29) {
    throw Refused("a date or time that cannot be");
  }
}

Disk read_disk(Reader& r) {
  Disk disk;
  disk.label = r.bytes(r.u8());
  if (disk.label.size() > max_label_chars) throw Refused("a label longer than 11 characters");
  for (char ch : disk.label) {
    if (!is_label_char(static_cast<unsigned char>(ch))) throw Refused("a character no label may hold");
  }
  const std::uint32_t count = r.u16();
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t kind_byte = r.u8();
    const bool zero_filled = (kind_byte & zero_filled_bit) != 0;
    // With the mark removed, 0x82 is a program of zero bytes and 0x80 a plain file of them. Other
    // leftover bits make a value that matches no kind and is refused below.
    const auto kind = static_cast<Kind>(kind_byte & ~zero_filled_bit);
    if (kind != Kind::file && kind != Kind::directory && kind != Kind::program) throw Refused("an unknown entry kind");
    if (zero_filled && kind == Kind::directory) throw Refused("a directory with bytes");
    const std::string path = r.bytes(r.u8());
    // A directory's path is at most 63 characters; a file's adds its own name to one.
    const std::size_t longest = kind == Kind::directory ? Disk::max_path_chars : max_file_path_chars;
    if (path.empty() || path.size() > longest) throw Refused("an empty or too long path");
    Entry e;
    e.directory = kind == Kind::directory;
    e.stamp.date = static_cast<std::uint16_t>(r.u16());
    e.stamp.time = static_cast<std::uint16_t>(r.u16());
    check_stamp(e.stamp);
    if (!e.directory) {
      const std::uint32_t size = r.u32();
      // Checked before any data is made: a zero-filled entry takes few bytes in the input, yet its
      // size field could ask for almost 4 GB.
      if (size > max_file_bytes) throw Refused("a file larger than the disk");
      if (zero_filled) {
        if (size == 0) throw Refused("an empty file marked as zero bytes");
        e.data.assign(size, '\0');
      } else {
        e.data = r.bytes(size);
        // One form for each disk: zero bytes are stored by their count.
        if (size != 0 && all_zero(e.data)) throw Refused("zero bytes stored in full");
      }
    }
    // The answer may be empty; its presence alone makes write_entries store the entry as a program
    // again.
    if (kind == Kind::program) e.program_answer = r.bytes(r.u16());

    // Every part before the last names a directory listed earlier.
    Entry* dir = &disk.root();
    std::size_t start = 0;
    // Walks the path from the root, part by part. For "DOS\BIN\A.COM", dir moves to DOS, then to
    // BIN; A.COM has no backslash after it, so it becomes the new entry's name, provided BIN does
    // not hold it yet.
    for (;;) {
      const std::size_t end = path.find('\\', start);
      const FileName part = canonical_name(
          std::string_view(path).substr(start, end == std::string::npos ? std::string::npos : end - start));
      if (end == std::string::npos) {
        if (dir->find(part) != nullptr) throw Refused("a name listed twice: " + path);
        e.name = part;
        break;
      }
      dir = dir->find(part);
      if (dir == nullptr || !dir->directory) throw Refused("a path through no directory: " + path);
      start = end + 1;
    }
    // dir is not used after this; the next entry starts again from the root, so it does not matter
    // if the push moves entries in memory.
    dir->children.push_back(std::move(e));
  }
  // The label takes a root directory slot of its own, so a labelled disk has room for one root
  // entry fewer.
  if (disk.root().children.size() + (disk.label.empty() ? 0 : 1) > static_cast<std::size_t>(Disk::root_entries)) {
    throw Refused("more entries than the root directory holds");
  }
  // Each file was held to the disk's size on its own; only the finished tree shows whether they
  // fit together.
  if (disk.used_clusters() > Disk::data_clusters) throw Refused("more than the disk holds");
  return disk;
}

void check_version(Reader& r) {
  if (r.u8() != stored_form_version) throw Refused("an unknown version");
}

// Both bounds are inclusive. The length is a single byte, so a text has at most 255 characters
// whatever `most` says.
std::string read_text(Reader& r, std::size_t least, std::size_t most, const char* what) {
  std::string text = r.bytes(r.u8());
  if (text.size() < least || text.size() > most) throw Refused(std::string("a length out of range: ") + what);
  return text;
}

// Lines F9 types around a command: 1-8 of them, each 0-127 characters, no control character but ^Z.
std::vector<std::string> read_lines(Reader& r, const char* what) {
  const std::uint32_t count = r.u8();
  if (count < 1 || count > Goal::most_lines_before) throw Refused(std::string("a count out of range: ") + what);
  std::vector<std::string> lines;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::string line = read_text(r, 0, max_command_chars, what);
    for (char ch : line) {
      // The cast matters where char is signed: bytes above 127 would be negative there and be
      // taken for control characters.
      if (static_cast<unsigned char>(ch) < 32 && ch != ctrl_z) throw Refused("a control character in a line");
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

// A command line: 1-127 characters, none of them a control character.
std::string read_command(Reader& r, const char* what) {
  std::string line = read_text(r, 1, max_command_chars, what);
  for (char ch : line) {
    if (static_cast<unsigned char>(ch) < 32) throw Refused(std::string("a control character in the ") + what);
  }
  return line;
}

}  // namespace

// The drive byte is 0 for drive A alone, 1 for an empty drive B and 3 for a disk in B. A disk in
// `b` without drive_b is not written.
std::string encode_setup(const DiskSetup& setup) {
  Writer w;
  w.u8(stored_form_version);
  w.u8((setup.drive_b ? 1 : 0) | (setup.drive_b && setup.b ? 2 : 0));
  write_disk(w, setup.a);
  if (setup.drive_b && setup.b) write_disk(w, *setup.b);
  return w.take();
}

Decoded<DiskSetup> decode_setup(std::string_view bytes) {
  try {
    Reader r(bytes);
    check_version(r);
    const std::uint32_t drives = r.u8();
    // 2 would be a disk in a drive that is not there, which encode_setup cannot produce.
    if (drives > 3 || drives == 2) throw Refused("unknown drive bits");
    DiskSetup setup;
    setup.a = read_disk(r);
    setup.drive_b = (drives & 1) != 0;
    if ((drives & 2) != 0) setup.b = read_disk(r);
    r.expect_end();
    return {std::move(setup), {}};
  } catch (const Refused& e) {
    return {std::nullopt, e.what()};
  }
}

// The second byte says which optional parts follow, but their order is not that of the bits:
// commands first, command, output, lines before, lines after, directory, then the file conditions,
// whose count is always present. A goal of just the command DIR takes 7 bytes: version, 1, 3, the
// three letters and 0.
std::string encode_goal(const Goal& goal) {
  Writer w;
  w.u8(stored_form_version);
  // Output, extra lines and first commands count only beside a command. Without one they are left
  // out, as decode_goal refuses their bits alone.
  const bool output = goal.command && goal.output != OutputGoal::none;
  const bool lines_before = goal.command && !goal.lines_before.empty();
  const bool commands_first = goal.command && !goal.commands_first.empty();
  const bool lines_after = goal.command && !goal.lines_after.empty();
  w.u8((goal.command ? 1 : 0) | (goal.current_directory ? 2 : 0) | (output ? 4 : 0) | (lines_before ? 8 : 0) |
       (commands_first ? 16 : 0) | (lines_after ? 32 : 0));
  if (commands_first) {
    w.u8(goal.commands_first.size());
    for (const std::string& line : goal.commands_first) {
      w.u8(line.size());
      w.bytes(line);
    }
  }
  if (goal.command) {
    w.u8(goal.command->size());
    w.bytes(*goal.command);
  }
  if (output) w.u8(static_cast<std::size_t>(goal.output));
  // A null pointer stands for a list that is absent; the order of the two must match the
  // read_lines calls in decode_goal.
  for (const auto* lines : {lines_before ? &goal.lines_before : nullptr, lines_after ? &goal.lines_after : nullptr}) {
    if (lines == nullptr) continue;
    w.u8(lines->size());
    for (const std::string& line : *lines) {
      w.u8(line.size());
      w.bytes(line);
    }
  }
  if (goal.current_directory) {
    w.u8(goal.current_directory->size());
    w.bytes(*goal.current_directory);
  }
  w.u8(goal.files.size());
  for (const FileCondition& c : goal.files) {
    w.u8(static_cast<std::size_t>(c.kind));
    w.u8(c.path.size());
    w.bytes(c.path);
    if (c.kind == FileCondition::Kind::has_text) {
      w.u16(c.text.size());
      w.bytes(c.text);
    }
  }
  return w.take();
}

Decoded<Goal> decode_goal(std::string_view bytes) {
  try {
    Reader r(bytes);
    check_version(r);
    const std::uint32_t parts = r.u8();
    // 63 is all six part bits together: 1 + 2 + 4 + 8 + 16 + 32.
    if (parts > 63) throw Refused("unknown goal bits");
    if ((parts & 4) != 0 && (parts & 1) == 0) throw Refused("an output goal without a command");
    if ((parts & 8) != 0 && (parts & 1) == 0) throw Refused("lines before no command");
    if ((parts & 16) != 0 && (parts & 1) == 0) throw Refused("commands first and no command");
    if ((parts & 32) != 0 && (parts & 1) == 0) throw Refused("lines after no command");
    Goal goal;
    if ((parts & 16) != 0) {
      const std::uint32_t count = r.u8();
      if (count < 1 || count > Goal::most_commands_first) throw Refused("a count of commands first out of range");
      for (std::uint32_t i = 0; i < count; ++i) goal.commands_first.push_back(read_command(r, "a command first"));
    }
    if ((parts & 1) != 0) goal.command = read_command(r, "command");
    if ((parts & 4) != 0) {
      const std::uint32_t output = r.u8();
      // 0 is refused because encode_goal shows the lack of an output goal by leaving bit 4 clear,
      // not by a value here.
      if (output < 1 || output > 2) throw Refused("an unknown output goal");
      goal.output = static_cast<OutputGoal>(output);
    }
    if ((parts & 8) != 0) goal.lines_before = read_lines(r, "a line before the command");
    if ((parts & 32) != 0) goal.lines_after = read_lines(r, "a line after the command");
    if ((parts & 2) != 0) {
      // The shortest directory is a drive's root, such as "A:\", hence at least 3 characters.
      goal.current_directory = read_text(r, 3, max_goal_directory_chars, "current directory");
      const Resolved d = resolve_path(*goal.current_directory, Location{}, drive_count, false);
      // The path is taken apart and put together again, and must come out unchanged with its drive
      // named; another spelling of the same directory is refused. A last name kept apart from dirs
      // is joined with a backslash, except straight under the root, whose text already ends in
      // one.
      if (d.error != PathError::none || drive_prefix(*goal.current_directory) < 0 ||
          path_text(d.target.drive, d.target.dirs) +
                  (d.target.name ? (d.target.dirs.empty() ? "" : "\\") + d.target.name->text() : "") !=
              *goal.current_directory) {
        throw Refused("not a directory path: " + *goal.current_directory);
      }
    }
    const std::uint32_t conditions = r.u8();
    if (conditions > max_file_conditions) throw Refused("too many file conditions");
    for (std::uint32_t i = 0; i < conditions; ++i) {
      FileCondition c;
      const std::uint32_t kind = r.u8();
      if (kind > 2) throw Refused("an unknown file condition");
      c.kind = static_cast<FileCondition::Kind>(kind);
      c.path = read_text(r, 1, max_goal_file_chars, "file path");
      const Resolved p = resolve_path(c.path, Location{}, drive_count, false);
      // Resolving is only a test here: the path must end in a name, and it is kept as it was
      // written.
      if (p.error != PathError::none || !p.target.name) throw Refused("not a file path: " + c.path);
      // The text has a two-byte length, so up to 65535 bytes, and its characters are not checked.
      if (c.kind == FileCondition::Kind::has_text) c.text = r.bytes(r.u16());
      goal.files.push_back(std::move(c));
    }
    r.expect_end();
    return {std::move(goal), {}};
  } catch (const Refused& e) {
    return {std::nullopt, e.what()};
  }
}

}  // namespace zeft::course_data
