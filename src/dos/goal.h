// What a practice frame asks the learner to do: run a command (compared as DOS reads it), bring
// the disk into a state, or both; and the test of whether it is done.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/paths.h"

namespace zeft::dos {

class Machine;

struct FileCondition {
  enum class Kind : unsigned char { exists = 0, has_text = 1, absent = 2 };
  Kind kind = Kind::exists;
  std::string path;  // from the root of its drive (A: when none is given): "LETTER.TXT", "B:\OLD\A.TXT"
  std::string text;  // has_text: the file's text (line ends "\n" or "\r\n" alike; ends at ^Z)
  friend bool operator==(const FileCondition&, const FileCondition&) = default;
};

// What the learner must do to the goal command's output while it reaches the screen.
enum class OutputGoal : unsigned char {
  none = 0,     // nothing: the command must run to its end
  paused = 1,   // hold it up with Ctrl+S or Ctrl+Num Lock, then let it run on or break it off
  stopped = 2,  // break it off with Ctrl+C or Ctrl+Break
};

struct Goal {
  std::optional<std::string> command;  // "TYPE LETTER.TXT"
  std::vector<FileCondition> files;
  std::optional<std::string> current_directory;  // "A:\LETTERS"
  OutputGoal output = OutputGoal::none;          // only with a command
  // The lines the answer key types before the command, each ended by Enter, for a goal that
  // takes more than one line ("COPY CON NOTE.TXT", the file's text, "\x1a" for F6's ^Z). Only
  // with a command.
  std::vector<std::string> lines_before{};
  static constexpr std::size_t most_lines_before = 8;
  // The lines the answer key types after the command, for a command that asks a question ("" to
  // TIME's "Enter new time:" keeps the time). Only with a command; as many as before.
  std::vector<std::string> lines_after{};
  // Commands the learner runs first, in this order, each to its end, before the goal's command:
  // the checks a lesson asks for after its task ("copy it, then check with DIR" is a copy first
  // and DIR as the command). Other commands may come between. Only with a command.
  std::vector<std::string> commands_first{};
  static constexpr std::size_t most_commands_first = 8;
  friend bool operator==(const Goal&, const Goal&) = default;
};

// A command line as DOS reads it, in one form for comparing: the command's name in capitals and
// long forms made short (ERASE is DEL), paths with the drive and directory filled in from `where`
// and '*' spelled as '?', switches sorted, one blank between words. DIR and COPY get their default
// arguments. «dir», «DIR A:», «dir *.*» all give "DIR A:\????????.???" at the root of A:.
std::string canonical_command(std::string_view line, const Location& where, int drives);

// Whether the goal holds now, its commands_first aside. A command goal needs the last command to
// read, where it ran, as the goal's command does there, and to have run to its end; with an output
// goal, to have been paused (and then have run to its end or been broken off) or broken off as the
// goal says.
bool goal_holds(const Goal& goal, const Machine& machine);

// How far the learner has come through a goal's commands_first at one frame.
class GoalProgress {
 public:
  explicit GoalProgress(const Goal& goal) : goal_(goal) {}

  // After a command line has run at the prompt: the next of the first commands is done when the
  // last command ran to its end and reads, where it ran, as that one does there. True when it was.
  bool note_command(const Machine& machine);
  // The first commands not done yet, in order.
  std::vector<std::string> commands_left() const;
  // Every first command is done and the goal holds.
  bool reached(const Machine& machine) const;

 private:
  const Goal& goal_;
  std::size_t done_ = 0;
};

}  // namespace zeft::dos
