/*
 * Checks how a learner's typed command is judged. canonical_command rewrites a line with full
 * paths, one name for a command and its aliases, and switches in a fixed order, so that different
 * ways of typing the same thing compare equal. goal_holds asks whether a Machine meets a goal, by
 * its last command, its files, its current directory and what was done to the output. The tests on
 * the fixture type lines into one running machine and ask between them, so the order of the lines
 * matters.
 */
#include "dos/goal.h"

#include <gtest/gtest.h>

#include "dos/machine.h"
#include "platform/code_page.h"
#include "practice_disks.h"

namespace zeft::dos {
namespace {

struct CanonicalCase {
  const char* line;
  const char* canonical;
};

std::ostream& operator<<(std::ostream& os, const CanonicalCase& c) { return os << c.line; }

class CanonicalCommands : public ::testing::TestWithParam<CanonicalCase> {};

// Read at A:\NOTES, with drive B fitted.
TEST_P(CanonicalCommands, FillInWhatDosFillsIn) {
  Location at_notes;
  at_notes.cwd[0] = {*FileName::parse("NOTES", false)};
  EXPECT_EQ(canonical_command(platform::to_cp866(GetParam().line), at_notes, 2),
            platform::to_cp866(GetParam().canonical));
}

// Missing parts are filled in and the rest is put in one form: dir/w /p gains the current
// directory and the full pattern, and its switches come out as /P /W. COPY without a target gets
// the current directory, while the new name of REN stays without a path. Text that does not read
// as a full time or date, such as 9:0x or 12-25, is kept, in capitals.
INSTANTIATE_TEST_SUITE_P(
    Dos, CanonicalCommands,
    ::testing::Values(CanonicalCase{"dir", "DIR A:\\NOTES\\????????.???"},
                      CanonicalCase{"  DIR   *.*  ", "DIR A:\\NOTES\\????????.???"},
                      CanonicalCase{"dir a:", "DIR A:\\NOTES\\????????.???"},
                      CanonicalCase{"dir/w /p", "DIR A:\\NOTES\\????????.??? /P /W"},
                      CanonicalCase{"DIR /P/W", "DIR A:\\NOTES\\????????.??? /P /W"},
                      CanonicalCase{"dir \\", "DIR A:\\????????.???"}, CanonicalCase{"dir b:", "DIR B:\\????????.???"},
                      CanonicalCase{"type todo.txt", "TYPE A:\\NOTES\\TODO.TXT"},
                      CanonicalCase{"type ..\\letter.txt", "TYPE A:\\LETTER.TXT"},
                      CanonicalCase{"copy todo.txt b:", "COPY A:\\NOTES\\TODO.TXT B:\\"},
                      CanonicalCase{"copy \\letter.txt", "COPY A:\\LETTER.TXT A:\\NOTES"},
                      CanonicalCase{"copy con new.txt", "COPY CON A:\\NOTES\\NEW.TXT"},
                      CanonicalCase{"erase *.txt", "DEL A:\\NOTES\\????????.TXT"},
                      CanonicalCase{"rename todo.txt done.txt", "REN A:\\NOTES\\TODO.TXT DONE.TXT"},
                      CanonicalCase{"chdir ..", "CD A:\\"}, CanonicalCase{"cd", "CD"},
                      CanonicalCase{"mkdir old", "MD A:\\NOTES\\OLD"}, CanonicalCase{"b:", "B:"},
                      CanonicalCase{"ver", "VER"}, CanonicalCase{"format  b:", "FORMAT B:"}, CanonicalCase{"   ", ""},
                      // A time or a date by its value, as TIME and DATE read it.
                      CanonicalCase{"time  10:20", "TIME 10:20:0.0"}, CanonicalCase{"time 9", "TIME 9:0:0.0"},
                      CanonicalCase{"time 09:00:00.00", "TIME 9:0:0.0"}, CanonicalCase{"time 9.00", "TIME 9:0:0.0"},
                      CanonicalCase{"time 9:0x", "TIME 9:0X"}, CanonicalCase{"date 12-25-88", "DATE 12-25-1988"},
                      CanonicalCase{"date 12/25/1988", "DATE 12-25-1988"}, CanonicalCase{"date 12-25", "DATE 12-25"},
                      // Cyrillic names in capitals, as DOS with the Russian code page writes them.
                      CanonicalCase{"type файл.txt", "TYPE A:\\NOTES\\ФАЙЛ.TXT"},
                      CanonicalCase{"ren файл.txt ёлка.*", "REN A:\\NOTES\\ФАЙЛ.TXT ЁЛКА.???"},
                      CanonicalCase{"md \\папка\\їжак", "MD A:\\ПАПКА\\ЇЖАК"},
                      CanonicalCase{"dir ф*.*", "DIR A:\\NOTES\\Ф???????.???"},
                      CanonicalCase{"format привет", "FORMAT ПРИВЕТ"},
                      CanonicalCase{"copy con: новый.txt", "COPY CON A:\\NOTES\\НОВЫЙ.TXT"}));

class Goals : public ::testing::Test {
 protected:
  // The machine has a disk in A and no drive B, and is started here so that a test can type its
  // first line at once.
  Goals() : machine(clock, DiskSetup{testing::lesson_disk(), false, std::nullopt}) { machine.start(); }
  void type(std::string_view line) { machine.enter_line(line); }

  // Must stay declared before machine: members are built in this order, and the machine's
  // constructor is given the clock.
  testing::TestClock clock;
  Machine machine;
};

TEST_F(Goals, CommandGoalsHoldForTheCommandAsDosReadsIt) {
  const Goal goal{"TYPE LETTER.TXT", {}, {}};
  EXPECT_FALSE(goal_holds(goal, machine));
  type("type letter.txt");
  EXPECT_TRUE(goal_holds(goal, machine));
  type("");  // an empty line runs nothing, and the goal waits for a command again
  EXPECT_FALSE(goal_holds(goal, machine));
  type("  type   A:\\LETTER.TXT ");
  EXPECT_TRUE(goal_holds(goal, machine));
  type("type letter.doc");
  EXPECT_FALSE(goal_holds(goal, machine));

  const Goal erase{"ERASE *.*", {}, {}};
  type("del *.*");
  EXPECT_FALSE(goal_holds(erase, machine));  // still asking Y/N
  // The answer is not taken for a command of its own. It ends the DEL, and the goal holds even
  // though the answer was no, because it asks for the command and not for its effect.
  type("n");
  EXPECT_TRUE(goal_holds(erase, machine));
}

// Read literally, DIR would mean a listing of *.* without switches, and dir *.txt or dir /w would
// miss it. For DIR alone just the directory listed is compared, so a pattern, a single file or a
// switch does no harm, while another drive or directory does.
TEST_F(Goals, ABareDirGoalHoldsForAnyDirOfTheCurrentDirectory) {
  const Goal goal{"DIR", {}, {}};
  struct Case {
    const char* line;
    bool holds;
  };
  for (const Case c : {Case{"dir", true}, Case{"dir /w", true}, Case{"DIR /P", true}, Case{"dir *.txt", true},
                       Case{"dir a:\\letter.txt /w", true}, Case{"dir b:", false}, Case{"dir x:", false},
                       Case{"dir \\letters\\*.*", false}, Case{"ver", false}}) {
    type(c.line);
    EXPECT_EQ(goal_holds(goal, machine), c.holds) << c.line;
  }
  // A goal that names what DIR lists, or how, still wants just that.
  type("dir /w");
  EXPECT_FALSE(goal_holds(Goal{"DIR /P", {}, {}}, machine));
  EXPECT_FALSE(goal_holds(Goal{"DIR *.DOC", {}, {}}, machine));
}

TEST_F(Goals, StateGoalsHoldForTheDiskAndTheCurrentDirectory) {
  const Goal letter{{}, {{FileCondition::Kind::has_text, "ANSWER.TXT", "Yes\nNo"}}, {}};
  type("copy con answer.txt");
  type("Yes");
  // Ctrl+Z ends the input here on the same line as the text; the exclamation mark is what keeps
  // the goal from holding.
  type("No!\x1a");
  EXPECT_FALSE(goal_holds(letter, machine));
  type("copy con answer.txt");
  type("Yes");
  type("No");
  type("\x1a");
  // This time the last line was closed before Ctrl+Z, and the goal still holds though its text
  // stops at No, so a line end at the close of the file makes no difference.
  EXPECT_TRUE(goal_holds(letter, machine));

  const Goal gone{{}, {{FileCondition::Kind::absent, "a:\\notes\\todo.txt", {}}}, {}};
  const Goal there{{}, {{FileCondition::Kind::exists, "NOTES\\TODO.TXT", {}}}, {}};
  EXPECT_TRUE(goal_holds(there, machine));
  EXPECT_FALSE(goal_holds(gone, machine));
  type("del notes\\todo.txt");
  EXPECT_TRUE(goal_holds(gone, machine));
  EXPECT_FALSE(goal_holds(there, machine));

  const Goal in_notes{{}, {}, "a:\\notes"};
  EXPECT_FALSE(goal_holds(in_notes, machine));
  type("cd notes");
  EXPECT_TRUE(goal_holds(in_notes, machine));

  const Goal in_folder{{}, {}, platform::to_cp866("a:\\папка")};
  // The current directory is NOTES by now, so the leading backslash is needed to make the
  // directory in the root. The goal, MD and CD write the name in three different mixes of small
  // and capital letters and must still agree.
  type(platform::to_cp866("md \\ПАПКА"));
  type(platform::to_cp866("cd \\Папка"));
  EXPECT_TRUE(goal_holds(in_folder, machine));
}

TEST_F(Goals, BothPartsMustHold) {
  const Goal goal{"DIR", {{FileCondition::Kind::exists, "NEW.TXT", {}}}, {}};
  type("dir");
  EXPECT_FALSE(goal_holds(goal, machine));
  // Now the file exists, but the last command is COPY. The earlier DIR does not count, since both
  // parts are judged at the same moment.
  type("copy letter.txt new.txt");
  EXPECT_FALSE(goal_holds(goal, machine));
  type("dir a:");
  EXPECT_TRUE(goal_holds(goal, machine));
}

TEST_F(Goals, OutputGoalsAskWhatTheLearnerDidToTheCommandsOutput) {
  const Goal paused{"TYPE LETTER.TXT", {}, {}, OutputGoal::paused};
  const Goal stopped{"TYPE LETTER.TXT", {}, {}, OutputGoal::stopped};
  type("type letter.txt");
  EXPECT_FALSE(goal_holds(paused, machine)) << "it ran to its end unheld";
  EXPECT_FALSE(goal_holds(stopped, machine));
  // Typed afresh, so that the pause noted next belongs to a new run. The note is made after the
  // command was entered and applies to the last one.
  type("type letter.txt");
  machine.note_output_paused();
  EXPECT_TRUE(goal_holds(paused, machine)) << "held up, then run to its end";
  EXPECT_FALSE(goal_holds(stopped, machine));
  machine.break_output();
  EXPECT_TRUE(goal_holds(paused, machine)) << "held up, then broken off";
  EXPECT_TRUE(goal_holds(stopped, machine));
  type("ver");
  EXPECT_FALSE(goal_holds(stopped, machine)) << "another command ran since";

  // Ctrl+C at DIR /P's question breaks the listing off too.
  const Goal dir_stopped{"DIR /P", {}, {}, OutputGoal::stopped};
  // With pages of two lines even this short listing stops to ask for a key.
  machine.set_page_lines(2);
  type("dir /p");
  ASSERT_EQ(machine.waiting(), Machine::Waiting::key);
  machine.press_key(platform::keys::ctrl_c);
  EXPECT_TRUE(goal_holds(dir_stopped, machine));
}

}  // namespace
}  // namespace zeft::dos
