// The practice prompt's machine under any lines and keys: the disks stay sound (every name an
// 8.3 name, each once in its directory, paths within 63 characters, the clusters and root entries
// within the diskette), they can always be stored and read back as they are, and the machine
// always waits for something.
#include <set>
#include <string>

#include "byte_reader.h"
#include "course_data/stored_forms.h"
#include "dos/goal.h"
#include "dos/machine.h"
#include "harnesses.h"

namespace zeft::fuzz {
namespace {

class FixedClock : public dos::DosClock {
 public:
  platform::DateTime now() const override { return time_; }
  // A plain rule of its own: the clock under test is not the point here.
  bool set_time(std::string_view entry) override { return entry.size() % 2 == 0; }
  bool set_date(std::string_view entry) override { return entry.size() % 2 == 1; }
  std::string weekday_name(const platform::DateTime&) const override { return "Thu"; }

 private:
  platform::DateTime time_{1987, 12, 24, 22, 5, 30, 12};
};

void expect_sound(const dos::Entry& dir, std::size_t path_chars) {
  std::set<std::string> names;
  for (const dos::Entry& e : dir.children) {
    const std::string text = e.name.text();
    const auto again = dos::FileName::parse(text, false);
    if (!again || !(*again == e.name)) broken("an entry whose name is no 8.3 name: " + text);
    if (!names.insert(text).second) broken("a name twice in one directory: " + text);
    if (e.directory) {
      const std::size_t chars = path_chars + (path_chars == 0 ? 0 : 1) + text.size();
      if (chars > dos::Disk::max_path_chars) broken("a directory path longer than 63 characters");
      if (!e.data.empty()) broken("a directory with data");
      expect_sound(e, chars);
    }
  }
}

void expect_sound(const dos::Machine& m) {
  for (int d = 0; d < m.drives(); ++d) {
    const auto& disk = m.drive(d).disk;
    if (!disk) continue;
    if (disk->used_clusters() > dos::Disk::data_clusters) broken("more clusters used than the disk has");
    if (disk->root().children.size() + (disk->label.empty() ? 0 : 1) > dos::Disk::root_entries) {
      broken("more root entries than the disk has");
    }
    expect_sound(disk->root(), 0);
  }
  // What the drives hold now can be stored and comes back the same.
  dos::DiskSetup now{*m.drive(0).disk, m.drive(1).fitted, m.drive(1).disk};
  const auto back = course_data::decode_setup(course_data::encode_setup(now));
  if (!back.value) broken("the disks as the commands left them cannot be stored: " + back.error);
  if (!(*back.value == now)) broken("the stored disks read back otherwise");
  for (int d = 0; d < m.drives(); ++d) {
    auto disk = m.drive(d).disk;
    if (disk && dos::Machine::find_directory(*disk, m.location().cwd[static_cast<std::size_t>(d)]) == nullptr) {
      broken("a drive's current directory is gone");
    }
  }
}

dos::Disk starting_disk() {
  dos::Disk disk;
  disk.label = "LESSONS";
  auto add = [&](dos::Entry& dir, const char* name, bool directory, std::string data) -> dos::Entry& {
    dos::Entry e;
    e.name = *dos::FileName::parse(name, false);
    e.directory = directory;
    e.data = std::move(data);
    dir.children.push_back(std::move(e));
    return dir.children.back();
  };
  add(disk.root(), "FORMAT.COM", false, std::string(1500, 'P')).program_answer = "Insert new diskette\n";
  add(disk.root(), "LETTER.TXT", false, "Dear friend,\r\n");
  dos::Entry& notes = add(disk.root(), "NOTES", true, "");
  add(notes, "TODO.TXT", false, "buy bread\r\n");
  return disk;
}

}  // namespace

// Input: a byte of drive bits (bit 0: drive B fitted, bit 1: a disk in it; bits 2-4: DIR /P's
// page length), then lines ending in '\n'. A line that starts with 0xFF is a key (its next
// byte), 0xFE breaks off with Ctrl+C, 0xFD puts a disk into B or takes it out, 0xFC holds the
// output up and 0xFB breaks it off (as the practice prompt does while output runs).
void fuzz_dos_prompt(Input data) {
  ByteReader in(data);
  const std::uint8_t bits = in.u8();
  FixedClock clock;
  dos::DiskSetup setup{starting_disk(), (bits & 1) != 0, std::nullopt};
  if ((bits & 3) == 3) setup.b = dos::Disk{};
  dos::Machine m(clock, setup);
  m.set_page_lines(2 + ((bits >> 2) & 7));
  m.start();
  const dos::Goal goal{"COPY CON LETTER.TXT", {{dos::FileCondition::Kind::has_text, "LETTER.TXT", "x"}}, "A:\\"};
  const dos::Goal paused{"TYPE LETTER.TXT", {}, {}, dos::OutputGoal::paused};
  const dos::Goal stopped{"DIR", {}, {}, dos::OutputGoal::stopped};

  const std::string script = in.rest();
  std::size_t pos = 0;
  while (pos < script.size()) {
    const std::size_t end = std::min(script.find('\n', pos), script.size());
    const std::string_view line = std::string_view(script).substr(pos, end - pos);
    pos = end + 1;
    const auto first = line.empty() ? 0 : static_cast<std::uint8_t>(line[0]);
    if (first == 0xFF) {
      m.press_key(line.size() > 1 ? platform::KeyCode(1, line[1]) : platform::keys::f1);
    } else if (first == 0xFE) {
      m.interrupt();
    } else if (first == 0xFC) {
      m.note_output_paused();
    } else if (first == 0xFB) {
      m.break_output();
    } else if (first == 0xFD) {
      if (m.drive(1).disk) {
        m.change_disk(1, std::nullopt);
      } else {
        m.change_disk(1, dos::Disk{});
      }
    } else {
      (void)dos::canonical_command(line, m.location(), m.drives());
      m.enter_line(line);
    }
    expect_sound(m);
    (void)dos::goal_holds(goal, m);
    (void)dos::goal_holds(paused, m);
    (void)dos::goal_holds(stopped, m);
  }
}

}  // namespace zeft::fuzz
