// A DOS practice frame run by the real part-1 program in a pseudo-terminal: the learner makes a
// letter with COPY CON, shows it with TYPE, and the frame moves on; Esc is DOS's own there.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "course_data/practice_file.h"
#include "pty_session.h"
#include "support/fixture_course.h"
#include "support/program_links.h"
#include "support/temp_folder.h"

namespace zeft::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The escape sequences an xterm-style terminal sends for F6 and F7.
constexpr const char* f6 = "\x1b[17~";
constexpr const char* f7 = "\x1b[18~";

// ZEFT-1 over a fixture course of its own, in a pseudo-terminal.
class PracticeCourseTerminal : public ::testing::Test {
 protected:
  // The program runs inside the temporary folder, so "./ZEFT-1" finds the link made there and the
  // data files written beside it.
  PtyOptions options() const {
    PtyOptions o;
    o.directory = dir_.string();
    return o;
  }

  // Checks that the program ends after SIGTERM, not with which status. It returns void because
  // ASSERT_TRUE needs that.
  static void end_run(PtySession& s) {
    s.signal(SIGTERM);
    const auto status = s.wait_exit();
    ASSERT_TRUE(status.has_value()) << "the program did not end";
  }

  TempFolder folder_{"zeft-e2e"};
  // Must stay below folder_: members are initialised in the order they are declared, and this one
  // reads folder_.
  const fs::path dir_ = folder_.path();
};

class DosPracticeTerminal : public PracticeCourseTerminal {
 protected:
  void SetUp() override {
    link_programs(ZEFT_PROGRAM_DIR, dir_, {"ZEFT-1"});
    FixtureCourse course(dir_);
    // The number 4 ties this frame to the record of the same number in PC2DOS1 below.
    Frame& practice = course.part1(4);
    practice.type = 30;
    practice.mode = 'A';
    // Where F7 leads. It is the same frame as the target of on_right, so reaching it does not by
    // itself tell which way was taken.
    practice.topic = 5;
    // The first prompt stands at this row and column, which is why the tests look for "A>" in row
    // 10.
    practice.input_row = 10;
    practice.input_col = 1;
    practice.text = {{2, 3, "MAKE LETTER.TXT, THEN TYPE IT"}};
    practice.on_right = {5, {{7, 3, 2, "RIGHT"}}, 1};
    Frame& next = course.part1(5);
    next.param = 4;
    next.text = {{2, 3, "NEXT FRAME"}};
    course.write();
    course.write_learner(0, 0, "");

    dos::Goal goal;
    goal.command = "TYPE LETTER.TXT";
    // The goal names a command and also a state of the disk: the letter must hold this text when
    // it is shown.
    goal.files = {{dos::FileCondition::Kind::has_text, "LETTER.TXT", "Hello\n"}};
    dos::DiskSetup disks;
    disks.a.label = "LESSONS";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a test starts the program.
    std::ofstream(dir_ / "PC2DOS1", std::ios::binary) << course_data::encode_practice_file({{4, disks, true, goal}});
  }
};

TEST_F(DosPracticeTerminal, ALetterMadeWithCopyConAndShownWithTypeMovesTheFrameOn) {
  PtySession s("./ZEFT-1", options());
  ASSERT_TRUE(s.wait_for_text("F8 - подсказка")) << s.screen_text();
  // The hint can be on the screen before the prompt is ready, so the test also waits for the
  // output to fall quiet.
  s.settle_until_quiet(150ms);
  EXPECT_EQ(s.row_text(10), "A>");
  EXPECT_EQ(s.row_text(2), "  MAKE LETTER.TXT, THEN TYPE IT");

  // Esc abandons the line with DOS's "\" and a new row; the frame stays.
  s.send("dir\x1b");
  ASSERT_TRUE(s.wait_for_text("A>dir\\")) << s.screen_text();
  s.send("\x03");  // Ctrl+C: a fresh prompt
  // The first prompt was on row 10; the abandoned line and the break have moved the new one down
  // to row 13.
  ASSERT_TRUE(s.wait_for([&s] { return s.row_text(13) == "A>"; })) << s.screen_text();

  s.send("copy con letter.txt\r");
  s.send("Hello\r");
  // In DOS, F6 puts Ctrl+Z, the end-of-file mark, in the line, and the Enter after it closes the
  // file that COPY CON is writing.
  s.send(f6);
  s.send("\r");
  ASSERT_TRUE(s.wait_for_text("1 File(s) copied")) << s.screen_text();
  s.send("type letter.txt\r");
  ASSERT_TRUE(s.wait_for_text("RIGHT")) << s.screen_text();
  s.send(" ");  // ends the feedback's pause
  ASSERT_TRUE(s.wait_for_text("NEXT FRAME")) << s.screen_text();
  end_run(s);
}

TEST_F(DosPracticeTerminal, CtrlSFromTheTerminalHoldsLongOutputUpAndCtrlCBreaksItOff) {
  // 200 lines at 20 a second: ten seconds, unless the learner holds them up or breaks them off.
  dos::DiskSetup disks;
  disks.a.label = "LESSONS";
  dos::Entry table;
  table.name = *dos::FileName::parse("LONG.TXT", false);
  for (int i = 1; i <= 200; ++i) table.data += "Line " + std::to_string(i) + "\r\n";
  disks.a.root().children.push_back(table);
  dos::Goal goal;
  goal.command = "TYPE LONG.TXT";
  goal.output = dos::OutputGoal::paused;
  // Opening the file for output empties it, so this record replaces the one SetUp wrote for frame
  // 4; the course files stay as they were.
  std::ofstream(dir_ / "PC2DOS1", std::ios::binary) << course_data::encode_practice_file({{4, disks, true, goal}});

  PtySession s("./ZEFT-1", options());
  ASSERT_TRUE(s.wait_for_text("F8 - подсказка")) << s.screen_text();
  s.settle_until_quiet(150ms);
  s.send("type long.txt\r");
  // About one second in, as 20 lines pass in a second; some 180 lines are still to come, so the
  // hold falls well inside the output.
  ASSERT_TRUE(s.wait_for_text("Line 20")) << s.screen_text();
  s.send("\x13");  // Ctrl+S, which the terminal's flow control would keep for itself
  // A running listing would add a line about every 50 ms, so 300 ms of quiet means that it has
  // stopped.
  s.settle_until_quiet(300ms);
  const std::string held = s.screen_text();
  // Long enough for about ten more lines if the hold did not last.
  std::this_thread::sleep_for(500ms);
  s.settle_until_quiet(100ms);
  EXPECT_EQ(s.screen_text(), held) << "the output ran on while held";
  // Without this check a listing that had simply reached its end would also pass as held.
  EXPECT_EQ(held.find("Line 200"), std::string::npos);
  s.send("\x03");  // Ctrl+C while held
  ASSERT_TRUE(s.wait_for_text("^C")) << s.screen_text();
  ASSERT_TRUE(s.wait_for_text("RIGHT")) << s.screen_text();
  EXPECT_EQ(s.screen_text().find("Line 200"), std::string::npos);
  end_run(s);
}

TEST_F(DosPracticeTerminal, F7LeavesForTheTopic) {
  PtySession s("./ZEFT-1", options());
  ASSERT_TRUE(s.wait_for_text("F8 - подсказка")) << s.screen_text();
  s.settle_until_quiet(150ms);
  // No Enter follows: F7 has to work with a half-typed line at the prompt.
  s.send("ver");
  s.send(f7);
  ASSERT_TRUE(s.wait_for_text("NEXT FRAME")) << s.screen_text();
  end_run(s);
}

// Two practice frames in a row, 4 (its goal VER) and 5 (its goal DIR), then frame 6.
class PracticeFramesTerminal : public PracticeCourseTerminal {
 protected:
  void SetUp() override {
    link_programs(ZEFT_PROGRAM_DIR, dir_, {"ZEFT-1"});
    FixtureCourse course(dir_);
    for (const int n : {4, 5}) {
      Frame& practice = course.part1(n);
      practice.type = 30;
      practice.mode = 'A';
      practice.topic = 4;
      practice.input_row = 10;
      practice.input_col = 1;
      practice.text = {{2, 3, n == 4 ? "FRAME FOUR" : "FRAME FIVE"}};
      // Frame 4 leads to 5 and frame 5 to 6, each with a text of its own, so a test can tell whose
      // feedback is showing.
      practice.on_right = {n + 1, {{7, 3, 2, n == 4 ? "RIGHT FOUR" : "RIGHT FIVE"}}, 1};
    }
    course.part1(6).text = {{2, 3, "FRAME SIX"}};
    course.write();
    course.write_learner(0, 0, "");
    dos::Goal ver;
    ver.command = "VER";
    dos::Goal dir;
    dir.command = "DIR";
    dos::DiskSetup disks;
    disks.a.label = "LESSONS";
    // Frame 5 brings no disks of its own. The first test below still expects the label LESSONS
    // there, so the disks of frame 4 have to carry over.
    std::ofstream(dir_ / "PC2DOS1", std::ios::binary)
        << course_data::encode_practice_file({{4, disks, true, ver}, {5, std::nullopt, false, dir}});
  }
};

TEST_F(PracticeFramesTerminal, ALineTypedDuringTheFeedbackReachesTheNextPromptWhole) {
  PtySession s("./ZEFT-1", options());
  ASSERT_TRUE(s.wait_for_text("FRAME FOUR")) << s.screen_text();
  s.settle_until_quiet(150ms);
  // The next command typed at once, as a learner who types ahead of the "RIGHT" does.
  s.send("ver\r");
  s.send("dir /w\r");
  ASSERT_TRUE(s.wait_for_text("FRAME FIVE")) << s.screen_text();
  ASSERT_TRUE(s.wait_for_text("Volume in drive A is LESSONS")) << s.screen_text();
  // The whole line must stand at the new prompt: had the pause swallowed a key, "ir /w" would be
  // left and DOS would answer "Bad command".
  EXPECT_EQ(s.row_text(10), "A>dir /w");
  EXPECT_EQ(s.screen_text().find("Bad command"), std::string::npos) << s.screen_text();
  end_run(s);
}

TEST_F(PracticeFramesTerminal, SpaceEndsTheFeedbackAndF3BringsBackThePreviousFramesLine) {
  PtySession s("./ZEFT-1", options());
  ASSERT_TRUE(s.wait_for_text("FRAME FOUR")) << s.screen_text();
  s.settle_until_quiet(150ms);
  s.send("ver\r");
  ASSERT_TRUE(s.wait_for_text("RIGHT FOUR")) << s.screen_text();
  s.send(" ");
  ASSERT_TRUE(s.wait_for_text("FRAME FIVE")) << s.screen_text();
  s.settle_until_quiet(150ms);
  EXPECT_EQ(s.row_text(10), "A>") << "the Space that ended the pause reached DOS";
  s.send("\x1bOR");  // F3
  // F3 repeats the last line typed, here one from frame 4, so the line kept for editing must
  // outlive the change of frame.
  ASSERT_TRUE(s.wait_for([&s] { return s.row_text(10) == "A>ver"; })) << s.screen_text();
  end_run(s);
}

TEST_F(PracticeFramesTerminal, APasteLargerThanTheTypeAheadBeepsOnceAndKeepsItsFirstKeys) {
  PtySession s("./ZEFT-1", options());
  ASSERT_TRUE(s.wait_for_text("FRAME FOUR")) << s.screen_text();
  s.settle_until_quiet(150ms);
  // Bells are counted from here, so one rung while the program started does not spoil the count.
  const int bells_before = s.bells();
  s.send(std::string(100, 'x'));
  // Two characters of prompt and the 64 keys that are kept; the other 36 of the 100 are dropped
  // with a single beep between them.
  ASSERT_TRUE(s.wait_for([&s] { return s.row_text(10).size() >= 2 + 64; })) << s.screen_text();
  // Gives a 65th character or a second beep time to show up before the exact checks.
  s.settle_until_quiet(300ms);
  EXPECT_EQ(s.row_text(10), "A>" + std::string(64, 'x'));
  EXPECT_EQ(s.bells() - bells_before, 1);
  end_run(s);
}

}  // namespace
}  // namespace zeft::testing
