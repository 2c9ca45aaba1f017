// The practice prompt's machine: one or two drives, the current drive and directories, and the
// commands. It takes whole lines (from LineEditor) and single keys, and answers with teletype
// output for the caller to draw ("\r\n" line ends, "\b", "\a"), after a clear of the screen when
// `cleared` says so. Nothing here draws or reads a keyboard.
//
// A command runs to its end at once, or stops to ask: for a line (COPY CON's text, a new time or
// date, Y/N) or for a key (DIR /P's "Strike a key", "Abort, Retry, Fail?"). `waiting` says which.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "dos/disk.h"
#include "dos/dos_clock.h"
#include "dos/paths.h"
#include "platform/key_code.h"

namespace zeft::dos {

struct Output {
  bool cleared = false;  // clear the practice area first
  std::string text;
  // The screen rows the text fills from the start of a row, a long line taking a row for each 80
  // characters.
  int rows() const;
};

struct Drive {
  bool fitted = true;        // false: the machine has no such drive
  std::optional<Disk> disk;  // none: the drive is empty
};

// What the drives hold when the machine starts: a disk in A:, and maybe a drive B: with or
// without a disk in it.
struct DiskSetup {
  Disk a;
  bool drive_b = false;
  std::optional<Disk> b;
  friend bool operator==(const DiskSetup&, const DiskSetup&) = default;
};

// A command line as it was run, and where the machine stood when it ran; and what the learner did
// to its output while it reached the screen.
struct RunCommand {
  std::string line;
  Location where;
  bool paused = false;   // Ctrl+S or Ctrl+Num Lock held it up at least once
  bool stopped = false;  // Ctrl+C or Ctrl+Break broke it off
};

class Machine {
 public:
  enum class Waiting { command, line, key };
  static constexpr int default_page_lines = 23;

  Machine(DosClock& clock, DiskSetup setup);

  // The drives and their disks.
  Drive& drive(int index) { return drives_[static_cast<std::size_t>(index)]; }
  const Drive& drive(int index) const { return drives_[static_cast<std::size_t>(index)]; }
  int drives() const { return drives_[1].fitted ? 2 : 1; }
  const Location& location() const { return location_; }
  // Puts a disk into a fitted drive, or takes it out (nullopt); the drive's current directory
  // becomes the root, as DOS finds it on a new disk.
  void change_disk(int drive, std::optional<Disk> disk);
  // Lines DIR /P shows before it waits for a key.
  void set_page_lines(int lines) { page_lines_ = lines < 2 ? 2 : lines; }

  std::string prompt() const;  // "A>"
  Output start();              // the first prompt
  Waiting waiting() const;
  // A line entered at the prompt or for the question a command asked.
  Output enter_line(std::string_view line);
  // A key for a command that waits for one. Ctrl+C there breaks the command off.
  Output press_key(const platform::KeyCode& key);
  // Ctrl+C during a line: what runs is broken off and a fresh prompt follows.
  Output interrupt();
  // The caller shows output at the pace of the PC's screen, and the learner may hold it up or
  // break it off before all of it is shown: the last command then counts as paused, or as broken
  // off, with "^C" and a fresh prompt in place of the rest.
  void note_output_paused();
  Output break_output();

  // The last command line run at the prompt (empty lines do not count).
  const std::optional<RunCommand>& last_command() const { return last_command_; }
  // True after each command that ran to its end, until the next line is entered.
  bool command_finished() const { return finished_; }
  // True after Ctrl+C broke off a command or its output, until the next line is entered.
  bool command_broken_off() const { return broken_off_; }

  // --- for the commands ---
  DosClock& clock() { return clock_; }
  Location& where() { return location_; }
  int page_lines() const { return page_lines_; }
  void write(std::string_view text) { out_.text += text; }
  void write_line(std::string_view text) {
    out_.text += text;
    out_.text += "\r\n";
  }
  void clear_screen();
  void ask_line(std::function<void(Machine&, std::string_view)> then);
  void ask_key(std::function<void(Machine&, const platform::KeyCode&)> then);
  // The disk in the drive, or nullptr after "Not ready reading drive X" has been asked about;
  // Retry then runs the command line again.
  Disk* disk_or_ask(int drive);
  // The directory entry of an absolute directory path; nullptr when it does not exist.
  static Entry* find_directory(Disk& disk, const DirPath& dirs);
  // A new file's date and time from the clock.
  Stamp stamp_now() const;

 private:
  void execute(std::string_view line);
  Output finish();  // the output so far, and the prompt if nothing waits
  Output interrupt_into_output();
  void mark_broken_off();
  void run_program(std::string_view word, std::string_view rest);

  DosClock& clock_;
  std::array<Drive, drive_count> drives_;
  Location location_;
  int page_lines_ = default_page_lines;
  Output out_;
  std::string running_line_;
  bool blank_before_prompt_ = false;
  bool finished_ = false;
  bool broken_off_ = false;
  std::function<void(Machine&, std::string_view)> line_wait_;
  std::function<void(Machine&, const platform::KeyCode&)> key_wait_;
  std::optional<RunCommand> last_command_;
};

}  // namespace zeft::dos
