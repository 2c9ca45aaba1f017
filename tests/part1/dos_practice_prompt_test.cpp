// The DOS practice prompt (frame type 30) over a fixture course and its practice file: the goal
// and F9, the keys that leave or stay, the area DOS scrolls in, the disks kept between frames.
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>

#include "course_data/practice_file.h"
#include "engine/answers.h"
#include "engine/layout_note.h"
#include "engine/rendering.h"
#include "part1/handlers.h"
#include "part1/part1_program.h"
#include "scenario.h"
#include "support/golden.h"

namespace zeft::part1 {
namespace {

using testing::cp;
using testing::Jump;
using testing::trimmed_row;

const std::filesystem::path golden_dir = ZEFT_PART1_GOLDEN_DIR;

constexpr int practice_frame = 40;
constexpr int topic = 9;
constexpr int done_frame = 92;
constexpr int first_row = 10;

dos::Entry text_file(std::string_view name, std::string text) {
  dos::Entry e;
  e.name = *dos::FileName::parse(name, false);
  e.data = std::move(text);
  e.stamp = dos::Stamp::of(1987, 3, 17, 12, 0, 0);
  return e;
}

dos::DiskSetup lesson_disks() {
  dos::DiskSetup s;
  s.a.label = "LESSONS";
  s.a.root().children = {text_file("README.TXT", "Read me\r\n")};
  return s;
}

dos::Goal letter_goal() {
  dos::Goal g;
  g.command = "TYPE LETTER.TXT";
  g.files = {{dos::FileCondition::Kind::has_text, "LETTER.TXT", "Hello\r\n"}};
  return g;
}

void write_practice_file(const std::filesystem::path& dir, const std::vector<course_data::PracticeFrame>& frames) {
  std::ofstream(dir / "PC2DOS1", std::ios::binary) << course_data::encode_practice_file(frames);
}

struct Practice : testing::Scenario {
  explicit Practice(dos::Goal goal = letter_goal(), int tries_before_hint = 0, int row = first_row) {
    auto& f = course.part1(practice_frame);
    f.type = 30;
    f.mode = '2';
    f.topic = topic;
    f.input_row = row;
    f.input_col = 1;
    f.param = tries_before_hint;
    f.text = {{2, 1, cp("Создайте LETTER.TXT командой COPY CON и покажите его командой TYPE.")}};
    f.on_right = Jump{done_frame, {{7, 1, 2, "Верно!"}}, 1};
    f.hint = {7, 8, 40, "TYPE LETTER.TXT"};
    write_practice_file(dir.path(), {{practice_frame, lesson_disks(), true, std::move(goal)}});
    show(practice_frame);
  }
  // The screen as the program took the last key of the script.
  const platform::TextScreen& last_screen() { return at_key.back(); }
  std::string row(int r) { return trimmed_row(last_screen(), r); }
};

TEST(DosPracticePrompt, CopyConThenTypeReachesTheGoalWithItsFeedbackAndTune) {
  Practice t;
  t.type("copy con letter.txt<Enter>Hello<Enter><F6><Enter>type letter.txt<Enter>x");
  t.run(dos_practice_prompt);
  EXPECT_EQ(t.e().next_frame, done_frame);
  EXPECT_EQ(t.tunes(), std::vector<std::string>{engine::right_tune});
  // The key after the goal was read by the feedback's pause: the screen then shows DOS's answers.
  EXPECT_EQ(t.row(first_row), "A>copy con letter.txt");
  EXPECT_EQ(t.row(first_row + 1), "Hello");
  EXPECT_EQ(t.row(first_row + 2), "^Z");
  EXPECT_EQ(t.row(first_row + 3), "        1 File(s) copied");
  EXPECT_EQ(t.row(7), "Верно!");
}

TEST(DosPracticePrompt, TheGoalCommandAloneDoesNotDoWhileTheFileIsMissing) {
  Practice t;
  t.type("type letter.txt<Enter>");
  t.run(dos_practice_prompt);
  EXPECT_TRUE(t.script_ran_out);
  EXPECT_EQ(t.e().next_frame, practice_frame);
  EXPECT_EQ(trimmed_row(t.hm.screen(), first_row + 1), "File not found");
}

struct KeyCase {
  const char* script;
  int next_frame;                 // practice_frame: the learner is still at the prompt
  std::vector<const char*> rows;  // from first_row on, as the screen shows them at the end
};

std::ostream& operator<<(std::ostream& os, const KeyCase& c) { return os << c.script; }

class PracticeKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(PracticeKeys, AreDosOwnExceptF7F8AndF9) {
  const KeyCase& c = GetParam();
  Practice t;
  t.type(c.script);
  t.run(dos_practice_prompt);
  EXPECT_EQ(t.e().next_frame, c.next_frame) << c;
  for (std::size_t i = 0; i < c.rows.size(); ++i) {
    EXPECT_EQ(trimmed_row(t.hm.screen(), first_row + static_cast<int>(i)), c.rows[i]) << c << ", row " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, PracticeKeys,
    ::testing::Values(
        // Esc abandons the line as DOS does and the frame stays
        KeyCase{"dir<Esc>ver", practice_frame, {"A>dir\\", "  ver"}}, KeyCase{"dir<F7>", topic, {"A>dir"}},
        // Ctrl+C at the prompt and inside COPY CON's text: a fresh prompt after a blank row
        KeyCase{"dir<Ctrl+C>", practice_frame, {"A>dir^C", "", "A>"}},
        KeyCase{"copy con a.txt<Enter>abc<Ctrl+C>", practice_frame, {"A>copy con a.txt", "abc^C", "", "A>"}},
        // F8 shows the hint and typing goes on where it was
        KeyCase{"ty<F8>pe", practice_frame, {"A>type"}},
        // F9 with COPY CON unfinished breaks it off first, then types the goal command
        KeyCase{"copy con a.txt<Enter>x<F9>",
                practice_frame,
                {"A>copy con a.txt", "x^C", "", "A>TYPE LETTER.TXT", "File not found"}}));

TEST(DosPracticePrompt, F8ShowsTheHintLine) {
  Practice t;
  t.type("<F8>");
  t.run(dos_practice_prompt);
  EXPECT_EQ(testing::cells_text(t.hm.screen(), 8, 40, 20), "ДОС: TYPE LETTER.TXT");
}

TEST(DosPracticePrompt, F9TypesTheGoalCommandOverWhatWasTypedAndRunsIt) {
  dos::Goal goal;
  goal.command = "DIR";
  Practice t(goal);
  t.type("del<F9>x");
  t.run(dos_practice_prompt);
  EXPECT_EQ(t.e().next_frame, done_frame);
  EXPECT_EQ(t.row(first_row), "A>DIR");
  EXPECT_EQ(t.row(first_row + 2), " Volume in drive A is LESSONS");
}

TEST(DosPracticePrompt, F9TypesTheLinesBeforeTheGoalCommandFirst) {
  // COPY CON, the file's text and F6's ^Z: a goal that one command cannot reach.
  dos::Goal goal = letter_goal();
  goal.lines_before = {"COPY CON LETTER.TXT", "Hello", "\x1a"};
  Practice t(goal);
  t.type("copy con letter.txt<Enter>Hel<F9>x");
  t.run(dos_practice_prompt);
  EXPECT_EQ(t.e().next_frame, done_frame);
  // What was begun is broken off, then the lines come as the learner would type them.
  EXPECT_EQ(t.row(first_row + 1), "Hel^C");
  EXPECT_EQ(t.row(first_row + 3), "A>COPY CON LETTER.TXT");
  EXPECT_EQ(t.row(first_row + 4), "Hello");
  EXPECT_EQ(t.row(first_row + 5), "^Z");
  EXPECT_EQ(t.row(first_row + 6), "        1 File(s) copied");
  EXPECT_EQ(t.row(first_row + 8), "A>TYPE LETTER.TXT");
  EXPECT_EQ(t.row(first_row + 9), "Hello");
}

TEST(DosPracticePrompt, F9BeepsWhenTheGoalIsOnlyAStateOfTheDisk) {
  dos::Goal goal;
  goal.files = {{dos::FileCondition::Kind::absent, "README.TXT", ""}};
  Practice t(goal);
  t.type("<F9>del readme.txt<Enter>x");
  t.run(dos_practice_prompt);
  EXPECT_EQ(t.beeps(), 1);
  EXPECT_EQ(t.e().next_frame, done_frame);
}

TEST(DosPracticePrompt, TheHintShowsByItselfAfterTheFramesNumberOfTries) {
  Practice t(letter_goal(), 2);
  t.type("foo<Enter>");
  t.on_key = [&t](std::size_t i) {
    if (i == 4) {
      EXPECT_EQ(t.e().hint_shown, 0) << "one try is not enough";
    }
  };
  t.type("ver<Enter><Enter>");  // an empty line is no try
  t.run(dos_practice_prompt);
  EXPECT_EQ(t.e().hint_shown, 1);
  EXPECT_EQ(trimmed_row(t.hm.screen(), first_row + 1), "Bad command or file name");
  EXPECT_EQ(testing::cells_text(t.hm.screen(), 8, 40, 20), "ДОС: TYPE LETTER.TXT");
}

TEST(DosPracticePrompt, ACyrillicCommandNamesTheKeyboardLayoutUntilTheNextCommand) {
  Practice t;
  // "вук" is VER typed with Russian letters; the Russian line inside COPY CON is the file's text.
  t.type("вук<Enter>ver<Enter>copy con a.txt<Enter>Привет<Enter><F6><Enter>");
  t.run(dos_practice_prompt);
  const std::string legend = trimmed_row(t.at_key[0], 25);
  ASSERT_NE(legend, "");
  EXPECT_EQ(trimmed_row(t.at_key[4], 1 + first_row), "Bad command or file name");
  EXPECT_EQ(trimmed_row(t.at_key[4], 25), engine::layout_note_text);
  EXPECT_EQ(trimmed_row(t.at_key[8], 25), legend) << "the next command brings the keys' legend back";
  EXPECT_EQ(trimmed_row(t.hm.screen(), 25), legend) << "Russian text for a file is no command";
  EXPECT_EQ(t.e().next_frame, practice_frame);
}

TEST(DosPracticePrompt, OutputScrollsInsideThePracticeAreaOnly) {
  Practice t(letter_goal(), 0, 21);
  const platform::TextScreen before = t.hm.screen();
  for (int i = 0; i < 6; ++i) t.type("ver<Enter>");
  t.run(dos_practice_prompt);
  const auto& s = t.hm.screen();
  for (int r = 1; r < 21; ++r) EXPECT_EQ(trimmed_row(s, r), trimmed_row(before, r)) << "row " << r;
  EXPECT_EQ(trimmed_row(s, 25), trimmed_row(t.at_key.front(), 25));
  EXPECT_EQ(trimmed_row(s, 22), "DOS Version 3.30");
  EXPECT_EQ(trimmed_row(s, 24), "A>");
  EXPECT_EQ(s.cursor_row(), 24);
  EXPECT_EQ(s.cursor_col(), 3);
}

TEST(DosPracticePrompt, TheScreenAtThePrompt) {
  Practice t;
  t.type("dir<Enter>");
  t.run(dos_practice_prompt);
  EXPECT_EQ(zeft::testing::compare_with_golden(t.hm.screen(), golden_dir / "dos_practice_dir.txt"), "");
}

TEST(DosPracticePrompt, DisksKeepWhatTheLearnerDidUnlessTheFrameWantsThemFresh) {
  Practice t;
  auto& keeps = t.course.part1(41);
  keeps = t.course.part1(practice_frame);
  auto& fresh = t.course.part1(42);
  fresh = t.course.part1(practice_frame);
  dos::Goal dir_goal;
  dir_goal.command = "DIR";
  write_practice_file(t.dir.path(), {{practice_frame, lesson_disks(), true, letter_goal()},
                                     {41, std::nullopt, false, dir_goal},
                                     {42, lesson_disks(), true, dir_goal}});
  t.show(practice_frame);
  t.type("copy con letter.txt<Enter>Hello<Enter><F6><Enter>type letter.txt<Enter>x");
  t.run(dos_practice_prompt);
  ASSERT_EQ(t.e().next_frame, done_frame);

  auto run_frame = [&t](int n) {
    t.e().next_frame = n;
    engine::load_frame(t.e());
    t.e().current_frame = n;
    t.type("type letter.txt<Enter>");
    t.run(dos_practice_prompt);
    return trimmed_row(t.hm.screen(), first_row + 1);
  };
  EXPECT_EQ(run_frame(41), "Hello");
  EXPECT_EQ(run_frame(42), "File not found");
}

TEST(DosPracticePrompt, AMissingOrUnknownPracticeEntryIsACourseError) {
  Practice t;
  write_practice_file(t.dir.path(), {});
  EXPECT_THROW(dos_practice_prompt(t.e(), t.program->practice()), engine::CourseError);
  std::filesystem::remove(t.dir.path() / "PC2DOS1");
  try {
    dos_practice_prompt(t.e(), t.program->practice());
    ADD_FAILURE() << "no course error";
  } catch (const engine::CourseError& err) {
    EXPECT_STREQ(err.what(), "Файл курса PC2DOS1 не найден.");
  }
}

TEST(DosPracticePrompt, AFrameOfThePart2DataSetReadsItsOwnPracticeFile) {
  testing::Scenario t;
  auto& f = t.course.part2(12);
  f.type = 30;
  f.topic = 1;
  f.input_row = 10;
  f.input_col = 1;
  f.on_right = Jump{13, {}, 0};
  dos::Goal goal;
  goal.command = "VER";
  std::ofstream(t.dir.path() / "PC2DOS2", std::ios::binary)
      << course_data::encode_practice_file({{12, std::nullopt, false, goal}});
  t.show(12, 1);
  t.type("ver<Enter>");
  t.run_dispatch();
  EXPECT_EQ(t.e().next_frame, 13);
}

TEST(DosPracticePrompt, TimeSetsTheCourseClockByTheRulesOfTheTimeExercise) {
  dos::Goal goal;
  goal.command = "VER";
  Practice t(goal);
  t.type("time 12:30<Enter>time 25:00<Enter>");
  t.run(dos_practice_prompt);
  const platform::DateTime now = t.e().machine.clock.now();
  EXPECT_EQ(now.hour, 12);
  EXPECT_EQ(now.minute, 30);
  EXPECT_NE(t.e().machine.clock.offset_ms(), 0) << "the course clock moved, not the machine's";
  bool refused = false;
  for (int r = first_row; r <= 24; ++r) refused = refused || trimmed_row(t.hm.screen(), r) == "Invalid time";
  EXPECT_TRUE(refused) << "25:00 is refused as the TIME exercise refuses it";
}

TEST(DosPracticePrompt, DirPagesByThePracticeAreaAndWaitsForAKeyThere) {
  Practice t;
  dos::DiskSetup many = lesson_disks();
  for (int i = 0; i < 15; ++i) many.a.root().children.push_back(text_file("F" + std::to_string(i) + ".TXT", "x"));
  dos::Goal goal;
  goal.command = "VER";
  write_practice_file(t.dir.path(), {{practice_frame, many, true, goal}});
  t.show(practice_frame);
  t.type("dir /p<Enter> ");
  t.run(dos_practice_prompt);
  // 15 rows: a page of 14 lines and the question below it; the lesson text stays.
  const auto& waiting = t.at_key.back();
  EXPECT_EQ(trimmed_row(waiting, 24), "Strike a key when ready . . .");
  EXPECT_EQ(trimmed_row(waiting, 2), trimmed_row(t.at_key.front(), 2));
  EXPECT_EQ(trimmed_row(t.hm.screen(), 24), "A>") << "the key went to DIR, which finished";
}

// A practice frame over a disk with LONG.TXT of `lines` lines ("Line 1" ...), in the 15 rows
// from row 10; the goal is TYPE LONG.TXT (or `command`) with what it asks of the output.
struct LongOutput : Practice {
  explicit LongOutput(dos::OutputGoal output = dos::OutputGoal::paused, int lines = 40,
                      const char* command = "TYPE LONG.TXT") {
    dos::DiskSetup disks = lesson_disks();
    std::string text;
    for (int i = 1; i <= lines; ++i) text += "Line " + std::to_string(i) + "\r\n";
    disks.a.root().children.push_back(text_file("LONG.TXT", text));
    dos::Goal goal;
    goal.command = command;
    goal.output = output;
    write_practice_file(dir.path(), {{practice_frame, disks, true, goal}});
    show(practice_frame);
  }
  long polls() { return hm.keyboard().polls_used(); }
  // The last row of the area that shows something, on a screen.
  static std::string last_line(const platform::TextScreen& screen) {
    for (int r = 24; r >= first_row; --r) {
      std::string row = trimmed_row(screen, r);
      if (!row.empty()) return row;
    }
    return {};
  }
};

struct PacingCase {
  int lines;   // of LONG.TXT
  long waits;  // line times that showing it takes
};

TEST(DosPracticeOutput, OnlyOutputLongerThanTheAreaComesALineAtATime) {
  // 15 rows from row 10: TYPE's lines, a blank row and the prompt fit them up to 13 lines. A line
  // takes 50 ms, 100 polls of 500 µs; each key typed takes a poll.
  const std::string command = "type long.txt<Enter>";
  const long key_polls = 14;
  for (const PacingCase c : {PacingCase{5, 0}, PacingCase{13, 0}, PacingCase{14, 15}, PacingCase{100, 101}}) {
    LongOutput t(dos::OutputGoal::none, c.lines, "VER");
    const long before = t.polls();
    t.type(command);
    t.run(dos_practice_prompt);
    EXPECT_TRUE(t.script_ran_out) << c.lines;
    EXPECT_EQ(t.polls() - before, key_polls + c.waits * 100) << c.lines << " lines";
    const int last_line_row = c.lines <= 12 ? first_row + c.lines : 22;  // or scrolled to the bottom
    EXPECT_EQ(trimmed_row(t.hm.screen(), last_line_row), "Line " + std::to_string(c.lines)) << c.lines;
    EXPECT_EQ(trimmed_row(t.hm.screen(), last_line_row + 2), "A>") << c.lines;
  }
}

class HoldKeys : public ::testing::TestWithParam<const char*> {};

TEST_P(HoldKeys, HoldTheOutputUntilTheNextKeyWhichIsDropped) {
  LongOutput t;
  // Three lines run out their time; the hold key comes with the fourth.
  t.type(std::string("type long.txt<Enter><wait><wait><wait>") + GetParam() + "x");
  t.run(dos_practice_prompt);
  ASSERT_GE(t.at_key.size(), 2u);
  const platform::TextScreen& held = t.at_key.back();  // as "x" was taken
  EXPECT_EQ(LongOutput::last_line(held), "Line 4") << "the output stood still";
  EXPECT_EQ(t.e().next_frame, done_frame) << "it ran on to its end and the goal held";
  EXPECT_EQ(trimmed_row(t.hm.screen(), 24), "A>") << "the key that let it run on was not typed";
}

INSTANTIATE_TEST_SUITE_P(CtrlSAndCtrlNumLock, HoldKeys, ::testing::Values("<Ctrl+S>", "<Ctrl+NumLock>", "<Pause>"));

TEST(DosPracticeOutput, CtrlCBreaksTheOutputOffWithCaretCAndAFreshPrompt) {
  for (const char* stop : {"<Ctrl+C>", "<Ctrl+S><Ctrl+C>"}) {
    LongOutput t(dos::OutputGoal::stopped);
    t.type(std::string("type long.txt<Enter><wait><wait>") + stop + "x");
    t.run(dos_practice_prompt);
    EXPECT_EQ(t.e().next_frame, done_frame) << stop;
    // The screen as the feedback's pause took "x": the third line, then DOS's answer to Ctrl+C.
    const platform::TextScreen& at_x = t.at_key.back();
    EXPECT_EQ(trimmed_row(at_x, first_row + 3), "Line 3") << stop;
    EXPECT_EQ(trimmed_row(at_x, first_row + 4), "^C") << stop;
    EXPECT_EQ(trimmed_row(at_x, first_row + 5), "") << stop;
    EXPECT_EQ(trimmed_row(at_x, first_row + 6), "A>") << stop;
  }
}

TEST(DosPracticeOutput, WhatIsAskedOfTheOutputMustBeDone) {
  struct Case {
    dos::OutputGoal output;
    const char* script;
    bool reached;
  };
  for (const Case c : {
           Case{dos::OutputGoal::paused, "type long.txt<Enter>", false},          // ran to its end unheld
           Case{dos::OutputGoal::paused, "type long.txt<Enter><Ctrl+C>", false},  // broken off unheld
           Case{dos::OutputGoal::paused, "type long.txt<Enter><Ctrl+S><Ctrl+C>", true},
           Case{dos::OutputGoal::stopped, "type long.txt<Enter><Ctrl+S>x", false},
           Case{dos::OutputGoal::stopped, "type readme.txt<Enter><Ctrl+C>", false},  // another command
           Case{dos::OutputGoal::stopped, "type long.txt<Ctrl+C>", false},           // the line broken off, nothing ran
       }) {
    LongOutput t(c.output);
    t.type(c.script);
    t.run(dos_practice_prompt);
    EXPECT_EQ(t.e().next_frame, c.reached ? done_frame : practice_frame) << c.script;
  }
}

TEST(DosPracticeOutput, KeysTypedMeanwhileWaitForTheNextLine) {
  LongOutput t;
  t.type("type long.txt<Enter>ver<Enter>");
  t.run(dos_practice_prompt);
  EXPECT_EQ(t.e().next_frame, practice_frame);
  EXPECT_EQ(trimmed_row(t.hm.screen(), 20), "A>ver");
  EXPECT_EQ(trimmed_row(t.hm.screen(), 22), "DOS Version 3.30");
  EXPECT_EQ(trimmed_row(t.hm.screen(), 24), "A>");
  // Ctrl+C empties them, as the BIOS did on Ctrl+Break: all came while the first line showed, and
  // nothing of them is left to run.
  LongOutput u;
  u.type("type long.txt<Enter>ver<Ctrl+C>");
  u.run(dos_practice_prompt);
  EXPECT_EQ(trimmed_row(u.hm.screen(), first_row + 1), "Line 1");
  EXPECT_EQ(trimmed_row(u.hm.screen(), first_row + 2), "^C");
  EXPECT_EQ(trimmed_row(u.hm.screen(), first_row + 4), "A>");
  EXPECT_EQ(trimmed_row(u.hm.screen(), first_row + 5), "");
}

TEST(DosPracticeOutput, AtThePromptAHoldKeyDropsTheKeyAfterIt) {
  LongOutput t(dos::OutputGoal::none, 3);
  t.type("<Ctrl+S>xver<Enter>");
  t.run(dos_practice_prompt);
  EXPECT_EQ(trimmed_row(t.hm.screen(), first_row), "A>ver");
  EXPECT_EQ(trimmed_row(t.hm.screen(), first_row + 2), "DOS Version 3.30");
}

TEST(DosPracticeOutput, F9HoldsUpOrBreaksOffTheOutputOnceTheAreaIsFull) {
  for (const dos::OutputGoal output : {dos::OutputGoal::paused, dos::OutputGoal::stopped}) {
    LongOutput t(output);
    t.type("<F9>");
    t.run(dos_practice_prompt);
    EXPECT_EQ(t.e().next_frame, done_frame);
    const auto& s = t.hm.screen();
    if (output == dos::OutputGoal::stopped) {
      EXPECT_EQ(trimmed_row(s, 22), "^C");
      EXPECT_EQ(trimmed_row(s, 21), "Line 14");
    } else {
      EXPECT_EQ(trimmed_row(s, 22), "Line 40");
    }
  }
}

// Practice frames one after another, as the frame loop shows them: frame 40 (its goal `goal`)
// leads to frame 92 (goal DIR), which leads to 93 (goal DIR, fresh disks).
struct PracticeFrames : Practice {
  explicit PracticeFrames(dos::Goal goal, dos::DiskSetup disks = lesson_disks()) : Practice(goal) {
    auto& second = course.part1(done_frame);
    second = course.part1(practice_frame);
    second.on_right = Jump{done_frame + 1, {{7, 1, 2, "Верно!"}}, 1};
    course.part1(done_frame + 1) = course.part1(practice_frame);
    dos::Goal dir_goal;
    dir_goal.command = "DIR";
    write_practice_file(dir.path(), {{practice_frame, std::move(disks), true, std::move(goal)},
                                     {done_frame, std::nullopt, false, dir_goal},
                                     {done_frame + 1, lesson_disks(), true, dir_goal}});
    show(practice_frame);
  }
  static dos::Goal ver_goal() {
    dos::Goal g;
    g.command = "VER";
    return g;
  }
  void run_frame(int n) {
    e().next_frame = n;
    engine::load_frame(e());
    e().current_frame = n;
    run(dos_practice_prompt);
  }
};

struct TypedAheadCase {
  const char* script;             // at frame 40, whose goal is VER; what is left goes on at 92
  std::vector<const char*> rows;  // at frame 92, from first_row on
  int next_frame;                 // after frame 92: 93 when DIR ran there
};

std::ostream& operator<<(std::ostream& os, const TypedAheadCase& c) { return os << c.script; }

class KeysTypedDuringTheFeedback : public ::testing::TestWithParam<TypedAheadCase> {};

TEST_P(KeysTypedDuringTheFeedback, ReachTheNextFramesPromptWholeAndInOrder) {
  const TypedAheadCase& c = GetParam();
  PracticeFrames t(PracticeFrames::ver_goal());
  t.type(c.script);
  t.run(dos_practice_prompt);
  ASSERT_EQ(t.e().next_frame, done_frame) << c;
  t.run_frame(done_frame);
  for (std::size_t i = 0; i < c.rows.size(); ++i) {
    EXPECT_EQ(trimmed_row(t.hm.screen(), first_row + static_cast<int>(i)), c.rows[i]) << c << ", row " << i;
  }
  EXPECT_EQ(t.e().next_frame, c.next_frame) << c;
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, KeysTypedDuringTheFeedback,
    ::testing::Values(
        // the key that ends the pause is the first of the next command
        TypedAheadCase{"ver<Enter>dir /w<Enter>", {"A>dir /w", "", " Volume in drive A is LESSONS"}, done_frame + 1},
        TypedAheadCase{"ver<Enter>dir<Enter>", {"A>dir"}, done_frame + 1},
        // Space and Enter only say "go on"
        TypedAheadCase{"ver<Enter><Space>dir<Enter>", {"A>dir"}, done_frame + 1},
        TypedAheadCase{"ver<Enter><Enter>dir<Enter>", {"A>dir"}, done_frame + 1},
        TypedAheadCase{"ver<Enter><wait>dir<Enter>", {"A>dir"}, done_frame + 1},
        // DOS's template is the line typed at the frame before, F1 ending the pause included
        TypedAheadCase{"ver<Enter><F1><F1><F1><Enter>", {"A>ver", "", "DOS Version 3.30"}, done_frame},
        TypedAheadCase{"ver<Enter><Space><F3><Enter>", {"A>ver", "", "DOS Version 3.30"}, done_frame}));

TEST(DosPracticeTypeAhead, KeysTypedWhileTheGoalsOutputRanGoToTheNextFrameWithoutAPause) {
  dos::DiskSetup disks = lesson_disks();
  std::string text;
  for (int i = 1; i <= 40; ++i) text += "Line " + std::to_string(i) + "\r\n";
  disks.a.root().children.push_back(text_file("LONG.TXT", text));
  dos::Goal goal;
  goal.command = "TYPE LONG.TXT";
  // The Space that a learner presses to go on, while the lines still run, only says so.
  for (const char* script : {"type long.txt<Enter>dir<Enter>", "type long.txt<Enter><Space>dir<Enter>"}) {
    PracticeFrames t(goal, disks);
    t.type(script);
    t.run(dos_practice_prompt);
    ASSERT_EQ(t.e().next_frame, done_frame) << script;
    EXPECT_EQ(t.tunes(), std::vector<std::string>{engine::right_tune}) << script;
    t.run_frame(done_frame);
    EXPECT_EQ(trimmed_row(t.hm.screen(), first_row), "A>dir") << script;
    EXPECT_EQ(t.e().next_frame, done_frame + 1) << script;
  }
}

TEST(DosPracticeTypeAhead, KeysLeftForOneFrameAreNotTypedAtAnother) {
  PracticeFrames t(PracticeFrames::ver_goal());
  t.type("ver<Enter>x");
  t.run(dos_practice_prompt);
  ASSERT_EQ(t.e().next_frame, done_frame);
  // The learner went elsewhere (Esc, F7, a menu) and came to frame 93 later.
  t.run_frame(done_frame + 1);
  EXPECT_TRUE(t.script_ran_out);
  EXPECT_EQ(trimmed_row(t.hm.screen(), first_row), "A>");
}

struct StepsCase {
  const char* script;
  bool reached;
};

std::ostream& operator<<(std::ostream& os, const StepsCase& c) { return os << c.script; }

class GoalCommandsFirst : public ::testing::TestWithParam<StepsCase> {};

dos::Goal copy_then_dir_goal() {
  dos::Goal g;
  g.commands_first = {"COPY README.TXT COPY.TXT"};
  g.command = "DIR";
  g.files = {{dos::FileCondition::Kind::exists, "COPY.TXT", {}}};
  return g;
}

TEST_P(GoalCommandsFirst, AreDoneInOrderBeforeTheGoalCommand) {
  const StepsCase& c = GetParam();
  Practice t(copy_then_dir_goal());
  t.type(c.script);
  t.run(dos_practice_prompt);
  EXPECT_EQ(t.e().next_frame, c.reached ? done_frame : practice_frame) << c;
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, GoalCommandsFirst,
    ::testing::Values(StepsCase{"copy readme.txt copy.txt<Enter>", false},
                      StepsCase{"copy readme.txt copy.txt<Enter>dir<Enter>", true},
                      StepsCase{"copy readme.txt a:copy.txt<Enter>dir a:<Enter>", true},
                      StepsCase{"dir<Enter>copy readme.txt copy.txt<Enter>", false},
                      StepsCase{"dir<Enter>copy readme.txt copy.txt<Enter>ver<Enter>dir<Enter>", true},
                      StepsCase{"copy readme.txt copy.txt<Enter>del copy.txt<Enter>dir<Enter>", false},
                      StepsCase{"<F9>", true}));

TEST(GoalCommandsFirstF9, TypesOnlyWhatIsLeftAndAStepIsNoMiss) {
  // Two tries before the hint: the copy is a step of the goal, VER the one miss.
  Practice t(copy_then_dir_goal(), 2);
  t.type("copy readme.txt copy.txt<Enter>ver<Enter><F9>");
  t.run(dos_practice_prompt);
  EXPECT_EQ(t.e().next_frame, done_frame);
  EXPECT_EQ(trimmed_row(t.at_key.back(), 8), "") << "the hint showed as F9 was pressed";
  std::vector<std::string> typed;
  for (int r = first_row; r <= 24; ++r) {
    const std::string row = trimmed_row(t.hm.screen(), r);
    if (row.rfind("A>", 0) == 0 && row.size() > 2) typed.push_back(row);
  }
  EXPECT_EQ(typed, (std::vector<std::string>{"A>ver", "A>DIR"})) << "F9 typed only the goal command";
}

TEST(DosPracticePrompt, DispatchRunsItForEveryMode) {
  for (const char mode : {'0', '1', '2'}) {
    EXPECT_EQ(handler_for(30, mode), HandlerStep{dos_practice_prompt}) << mode;
  }
}

}  // namespace
}  // namespace zeft::part1
