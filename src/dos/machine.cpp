#include "dos/machine.h"

#include "dos/commands.h"
#include "dos/messages.h"
#include "platform/code_page.h"

namespace zeft::dos {
namespace {

constexpr int screen_columns = 80;

// The program files that a command word may name, in the order DOS looks for them.
constexpr std::string_view program_extensions[] = {"COM", "EXE", "BAT"};

}  // namespace

int Output::rows() const {
  int rows = 1;
  int col = 0;
  for (const char ch : text) {
    if (ch == '\n') {
      ++rows;
      col = 0;
    } else if (ch == '\r') {
      col = 0;
    } else if (ch == '\b') {
      if (col > 0) --col;
    } else if (ch != '\a') {
      if (col == screen_columns) {
        ++rows;
        col = 0;
      }
      ++col;
    }
  }
  return rows;
}

Machine::Machine(DosClock& clock, DiskSetup setup) : clock_(clock) {
  drives_[0].disk = std::move(setup.a);
  drives_[1].fitted = setup.drive_b;
  if (setup.drive_b) drives_[1].disk = std::move(setup.b);
}

std::string Machine::prompt() const { return drive_letter(location_.drive) + ">"; }

Output Machine::start() {
  out_ = {};
  return finish();
}

void Machine::change_disk(int drive, std::optional<Disk> disk) {
  Drive& d = drives_[static_cast<std::size_t>(drive)];
  if (!d.fitted) return;
  d.disk = std::move(disk);
  location_.cwd[static_cast<std::size_t>(drive)].clear();  // a new disk is read from its root
}

Machine::Waiting Machine::waiting() const {
  if (key_wait_) return Waiting::key;
  if (line_wait_) return Waiting::line;
  return Waiting::command;
}

void Machine::clear_screen() {
  out_.cleared = true;
  out_.text.clear();
  blank_before_prompt_ = false;
}

void Machine::ask_line(std::function<void(Machine&, std::string_view)> then) { line_wait_ = std::move(then); }

void Machine::ask_key(std::function<void(Machine&, const platform::KeyCode&)> then) { key_wait_ = std::move(then); }

Output Machine::finish() {
  if (waiting() == Waiting::command) {
    if (blank_before_prompt_) out_.text += "\r\n";
    blank_before_prompt_ = false;
    out_.text += prompt();
    finished_ = !running_line_.empty();
    running_line_.clear();
  }
  Output done = std::move(out_);
  out_ = {};
  return done;
}

Output Machine::enter_line(std::string_view line) {
  out_ = {};
  finished_ = false;
  broken_off_ = false;
  if (line_wait_) {
    auto then = std::move(line_wait_);
    line_wait_ = nullptr;
    then(*this, line);
  } else if (!key_wait_) {
    execute(line);
  }
  return finish();
}

Output Machine::press_key(const platform::KeyCode& key) {
  if (!key_wait_) return {};  // nothing asked for a key: it goes nowhere
  out_ = {};
  finished_ = false;
  broken_off_ = false;
  if (key == platform::keys::ctrl_c) return break_output();
  auto then = std::move(key_wait_);
  key_wait_ = nullptr;
  then(*this, key);
  return finish();
}

Output Machine::interrupt() {
  out_ = {};
  finished_ = false;
  broken_off_ = false;
  if (line_wait_) mark_broken_off();  // a command was asking for a line; at the prompt none runs
  return interrupt_into_output();
}

void Machine::note_output_paused() {
  if (last_command_) last_command_->paused = true;
}

Output Machine::break_output() {
  out_ = {};
  finished_ = false;
  write("^C\r\n");
  mark_broken_off();
  return interrupt_into_output();
}

void Machine::mark_broken_off() {
  broken_off_ = true;
  if (last_command_) last_command_->stopped = true;
}

Output Machine::interrupt_into_output() {
  line_wait_ = nullptr;
  key_wait_ = nullptr;
  running_line_.clear();
  blank_before_prompt_ = true;
  return finish();
}

Disk* Machine::disk_or_ask(int drive) {
  Drive& d = drives_[static_cast<std::size_t>(drive)];
  if (d.disk) return &*d.disk;
  write_line(std::string(message::not_ready_reading) + drive_letter(drive));
  write(message::abort_retry_fail);
  const std::string line = running_line_;
  // The answer is one of A, R or F; other keys are not taken.
  struct Answer {
    std::string line;
    void operator()(Machine& m, const platform::KeyCode& key) const {
      const char letter = key.size() == 1 ? platform::to_upper_cp866(key[0]) : '\0';
      if (letter != 'A' && letter != 'R' && letter != 'F') {
        m.ask_key(*this);
        return;
      }
      m.write(std::string(1, key[0]) + "\r\n");
      if (letter == 'R') {
        m.execute(line);
      } else {
        m.running_line_.clear();  // the command did not run to its end
      }
    }
  };
  ask_key(Answer{line});
  return nullptr;
}

Entry* Machine::find_directory(Disk& disk, const DirPath& dirs) {
  Entry* at = &disk.root();
  for (const FileName& name : dirs) {
    at = at->find(name);
    if (at == nullptr || !at->directory) return nullptr;
  }
  return at;
}

Stamp Machine::stamp_now() const {
  const platform::DateTime t = clock_.now();
  return Stamp::of(t.year, t.month, t.day, t.hour, t.minute, t.second);
}

void Machine::execute(std::string_view line) {
  running_line_ = std::string(line);
  const CommandWord cw = split_command_word(line);
  if (cw.word.empty() && cw.rest.empty()) {
    running_line_.clear();
    return;  // an empty line: the prompt again, without a blank line
  }
  last_command_ = RunCommand{std::string(line), location_};
  blank_before_prompt_ = true;

  // A drive change: "B:" as the command's word.
  const int drive = drive_prefix(cw.word);
  if (cw.word.size() == 2 && drive >= 0) {
    if (drive >= drives()) {
      write_line(message::invalid_drive);
      return;
    }
    if (disk_or_ask(drive) == nullptr) return;
    location_.drive = drive;
    return;
  }
  if (const Command* command = find_command(cw.word)) {
    command->run(*this, Arguments::parse(cw.rest));
    return;
  }
  run_program(cw.word, cw.rest);
}

// A word that is no command may name a program file of the current directory (or of the
// directory its path names): it answers with the text the lesson gave it.
void Machine::run_program(std::string_view word, std::string_view rest) {
  // The word was cut at the first '.' or '\'; the program's name runs to the first blank.
  std::string name(word);
  const auto end = rest.find_first_of(" \t,;=/");
  name += std::string(rest.substr(0, end));
  const Resolved r = resolve_path(name, location_, drives(), false);
  if (r.error == PathError::bad_drive) {
    write_line(message::invalid_drive);
    return;
  }
  if (r.error != PathError::none || !r.target.name) {
    write_line(message::bad_command);
    return;
  }
  Disk* disk = disk_or_ask(r.target.drive);
  if (disk == nullptr) return;
  Entry* dir = find_directory(*disk, r.target.dirs);
  const FileName& given = *r.target.name;
  const Entry* program = nullptr;
  if (dir != nullptr) {
    for (std::string_view ext : program_extensions) {
      const std::string base(given.name_part().substr(0, given.name_part().find_last_not_of(' ') + 1));
      const auto candidate = FileName::parse(base + "." + std::string(ext), false);
      const bool ext_given = given.ext_part() != "   ";
      if (!candidate || (ext_given && !(given == *candidate))) continue;
      program = dir->find(*candidate);
      if (program != nullptr && !program->directory) break;
      program = nullptr;
    }
  }
  if (program == nullptr) {
    write_line(message::bad_command);
    return;
  }
  if (program->program_answer) {
    // The lesson's text has plain line ends; the screen wants DOS's.
    for (char ch : *program->program_answer) {
      if (ch == '\n') {
        write("\r\n");
      } else if (ch != '\r') {
        write(std::string(1, ch));
      }
    }
  }
}

}  // namespace zeft::dos
