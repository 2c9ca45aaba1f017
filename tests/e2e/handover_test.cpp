// A learner's road through the three real programs in a pseudo-terminal: the launcher starts part
// 1, part 1 hands over to part 2 at frame 578, Esc in part 2 goes back through the launcher to
// part 1's home frame, a leave frame keeps the place, and the next run resumes there. The learner
// file is read at each step: 2 on disk while a part program runs, the real display mode at each
// hand-over.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <thread>

#include "pty_session.h"
#include "support/fixture_course.h"
#include "support/program_links.h"
#include "support/temp_folder.h"

namespace zeft::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* f10 = "\x1b[21~";
constexpr int date_frame = 10;

// The machine's date as the DATE command shows it, mm-dd-yyyy.
std::string machine_date() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  // As DOS writes a date: the month without a leading zero.
  char text[32];
  std::snprintf(text, sizeof text, "%2d-%02d-%04d", local.tm_mon + 1, local.tm_mday, local.tm_year + 1900);
  return text;
}

struct Learner {
  int saved_frame;
  int display_mode;
  std::string name;
};

class Handover : public ::testing::Test {
 protected:
  void SetUp() override {
    link_programs(ZEFT_PROGRAM_DIR, dir_, {"ZEFT", "ZEFT-1", "ZEFT-2"});
    write_course();
  }

  static Segment line(int row, const std::string& text) { return Segment{row, 3, text}; }

  void write_course() {
    FixtureCourse course(dir_);
    Frame& name = course.part1(1);
    name.type = 2;
    name.text = {line(3, "NAME FRAME")};
    name.input_row = 5;
    name.input_col = 3;

    Frame& welcome = course.part1(2);
    welcome.param = 4;
    welcome.text = {line(3, "WELCOME FRAME")};

    Frame& home = course.part1(4);
    home.mode = '1';
    home.param = 2;
    home.input_row = 10;
    home.input_col = 20;
    home.text = {line(3, "HOME FRAME"), line(10, "CHOICE:")};
    home.choices = {Jump{578, {}, 0}, Jump{date_frame, {}, 0}};

    // The DATE exercise: an empty line goes home, every other outcome gives a fresh prompt.
    Frame& date = course.part1(date_frame);
    date.type = 29;
    date.mode = '2';
    date.text = {line(3, "DATE FRAME")};
    date.choices = {Jump{4, {}, 0}, Jump{date_frame, {}, 0}, Jump{date_frame, {}, 0}, Jump{date_frame, {}, 0}};

    Frame& leave = course.part1(184);
    leave.type = 4;
    leave.text = {line(3, "LEAVE FRAME")};

    Frame& drills = course.part2(78);
    drills.mode = '1';
    drills.param = 2;
    drills.input_row = 10;
    drills.input_col = 20;
    drills.text = {line(3, "PART TWO FRAME"), line(10, "CHOICE:")};
    drills.choices = {Jump{684, {}, 0}, Jump{504, {}, 0}};
    course.part2(184).type = 4;

    course.write();
    course.write_learner(0, 2, "");
  }

  Learner learner_on_disk() const {
    std::ifstream in(dir_ / "NAME", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (bytes.size() < 34) return {-1, -1, {}};
    auto int16 = [&](std::size_t at) {
      return static_cast<int>(static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[at]) |
                                                        (static_cast<std::uint8_t>(bytes[at + 1]) << 8)));
    };
    std::string name = bytes.substr(4, 30);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return {int16(0), int16(2), name};
  }

  // A part program marks the record once its first screen is up, a moment after it shows: the
  // record as it stands when the mark has landed (or after five seconds without it).
  Learner learner_once_marked() const {
    Learner now = learner_on_disk();
    for (int i = 0; i < 500 && now.display_mode != 2; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      now = learner_on_disk();
    }
    return now;
  }

  PtySession start() {
    PtyOptions options;
    options.directory = dir_.string();
    return PtySession((dir_ / "ZEFT").string(), options);
  }

  // Answers the welcome screen (a colour display) and lets the title screen go.
  static void pass_welcome(PtySession& s) {
    ASSERT_TRUE(s.wait_for_text("Y-Да")) << s.screen_text();
    type_when_waiting(s, "y");
    ASSERT_TRUE(s.wait_for_text("ДОБРО ПОЖАЛОВАТЬ")) << s.screen_text();
    type_when_waiting(s, " ");
    ASSERT_TRUE(s.wait_for_text("NAME FRAME")) << s.screen_text();
  }

  // The simulated DOS prompt is up and waits for a line (each line read starts with an empty
  // keyboard buffer, so keys typed earlier would be lost).
  static bool at_the_prompt(PtySession& s) {
    if (!s.wait_for([&s] { return s.row_text(21) == "A>"; })) return false;
    s.settle_until_quiet();
    return true;
  }

  // From the home frame: the DATE exercise's "Current date is" line, then back home.
  static std::string shown_date(PtySession& s) {
    s.send("2");
    if (!at_the_prompt(s)) return "no DATE prompt: " + s.screen_text();
    s.send("DATE\r");
    if (!s.wait_for_text("Enter new date")) return "no date shown: " + s.screen_text();
    std::string shown = s.row_text(22);
    s.settle_until_quiet();
    s.send("\r");
    if (!s.wait_for_text("HOME FRAME")) return "not back home: " + s.screen_text();
    s.settle_until_quiet();
    return shown;
  }

  // The course empties the type-ahead before each question, so a key typed while a frame is
  // still being drawn may be dropped on purpose: each key waits until the program has gone quiet.
  static void type_when_waiting(PtySession& s, const std::string& keys) {
    s.settle_until_quiet(std::chrono::milliseconds(150));
    s.send(keys);
  }

  TempFolder folder_{"zeft-e2e"};
  const fs::path dir_ = folder_.path();
};

TEST_F(Handover, ThroughAllThreeProgramsAndBack) {
  PtySession s = start();
  pass_welcome(s);
  EXPECT_EQ(learner_once_marked().display_mode, 2) << "a running part program keeps 2 on disk";

  type_when_waiting(s, "anna\r");
  ASSERT_TRUE(s.wait_for_text("WELCOME FRAME")) << s.screen_text();
  type_when_waiting(s, "x");
  ASSERT_TRUE(s.wait_for_text("HOME FRAME")) << s.screen_text();

  // Choice 1 leads to 578: part 1 writes the real display mode and the name, and hands over.
  type_when_waiting(s, "1");
  ASSERT_TRUE(s.wait_for_text("PART TWO FRAME")) << s.screen_text();
  Learner at_part2 = learner_once_marked();
  EXPECT_EQ(at_part2.display_mode, 2) << "part 2 marks the record as every start does";
  EXPECT_EQ(at_part2.name, "ANNA");
  EXPECT_EQ(at_part2.saved_frame, 0);

  // Esc in part 2: back through the launcher to part 1, which opens at its home frame with no
  // welcome screen, since the record held the real display mode.
  type_when_waiting(s, "\x1b");
  ASSERT_TRUE(s.wait_for_text("HOME FRAME")) << s.screen_text();
  EXPECT_EQ(s.screen_text().find("Y-Да"), std::string::npos);
  EXPECT_EQ(learner_once_marked().display_mode, 2);

  // Into part 2 again and out through the leave frame of part 1 (684): the place kept is frame
  // 78 of the part-2 data set, stored as 578.
  type_when_waiting(s, "1");
  ASSERT_TRUE(s.wait_for_text("PART TWO FRAME")) << s.screen_text();
  type_when_waiting(s, "1");
  ASSERT_TRUE(s.wait_for_text("LEAVE FRAME")) << s.screen_text();
  Learner left = learner_on_disk();
  EXPECT_EQ(left.saved_frame, 578);
  EXPECT_EQ(left.display_mode, 2);
  EXPECT_EQ(left.name, "ANNA");

  // F10 ends the run: every program of the chain ends with 0, the terminal given back.
  type_when_waiting(s, f10);
  const auto status = s.wait_exit(std::chrono::seconds(20));
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 0);
  EXPECT_FALSE(s.alternate_screen());
  EXPECT_TRUE(s.cursor_visible());
  EXPECT_EQ(learner_on_disk().saved_frame, 578) << "ending at the leave frame keeps its place";
}

// The DATE exercise sets the course's clock: the setting holds through part 2, the launcher and
// part 1 again, and the next start of the course begins at the machine's clock. Each key is sent
// once the screen is still, since a prompt empties the keys typed before it is ready.
TEST_F(Handover, TheCourseClockHoldsForTheWholeRunAndANewRunStartsFromTheMachines) {
  auto type_and_see = [](PtySession& s, const char* keys, const char* then_shown) {
    s.send(keys);
    const bool shown = s.wait_for_text(then_shown);
    s.settle_until_quiet();
    return shown;
  };
  auto through_welcome = [&](PtySession& s) {
    ASSERT_TRUE(s.wait_for_text("Y-Да")) << s.screen_text();
    s.settle_until_quiet();
    ASSERT_TRUE(type_and_see(s, "y", "ДОБРО ПОЖАЛОВАТЬ")) << s.screen_text();
    ASSERT_TRUE(type_and_see(s, " ", "NAME FRAME")) << s.screen_text();
  };
  {
    PtySession s = start();
    through_welcome(s);
    ASSERT_TRUE(type_and_see(s, "anna\r", "WELCOME FRAME")) << s.screen_text();
    ASSERT_TRUE(type_and_see(s, "x", "HOME FRAME")) << s.screen_text();
    s.send("2");
    ASSERT_TRUE(at_the_prompt(s)) << s.screen_text();
    s.send("DATE 3-15-1985\r");
    s.settle_until_quiet();
    ASSERT_TRUE(at_the_prompt(s)) << s.screen_text();
    ASSERT_TRUE(type_and_see(s, "DATE\r", "Current date is Fri  3-15-1985")) << s.screen_text();
    ASSERT_TRUE(type_and_see(s, "\r", "HOME FRAME")) << s.screen_text();

    // Through part 2 and the launcher back to part 1.
    ASSERT_TRUE(type_and_see(s, "1", "PART TWO FRAME")) << s.screen_text();
    ASSERT_TRUE(type_and_see(s, "\x1b", "HOME FRAME")) << s.screen_text();
    EXPECT_EQ(shown_date(s), "Current date is Fri  3-15-1985");

    s.send(f10);
    ASSERT_TRUE(s.wait_exit(std::chrono::seconds(20)).has_value());
  }

  // A new run: the learner is recognised and resumes at the home frame, where the run ended.
  PtySession s = start();
  through_welcome(s);
  ASSERT_TRUE(type_and_see(s, "anna\r", "Я Вас помню")) << s.screen_text();
  ASSERT_TRUE(type_and_see(s, "y", "HOME FRAME")) << s.screen_text();
  const std::string before = machine_date();
  const std::string shown = shown_date(s);
  const std::string after = machine_date();
  EXPECT_TRUE(shown.find(before) != std::string::npos || shown.find(after) != std::string::npos)
      << shown << " is not the machine's date " << before;
  s.send(f10);
  ASSERT_TRUE(s.wait_exit(std::chrono::seconds(20)).has_value());
}

TEST_F(Handover, ALearnerWhoLeftIsRecognisedAndResumesInPartTwo) {
  FixtureCourse(dir_).write_learner(578, 2, "ANNA");
  PtySession s = start();
  pass_welcome(s);
  type_when_waiting(s, "Anna\r");
  ASSERT_TRUE(s.wait_for_text("Хотите продолжить")) << s.screen_text();
  type_when_waiting(s, "y");
  // 578: part 1 opens the part-2 data set and hands over at its frame 78.
  ASSERT_TRUE(s.wait_for_text("PART TWO FRAME")) << s.screen_text();
  type_when_waiting(s, f10);
  const auto status = s.wait_exit(std::chrono::seconds(20));
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(WEXITSTATUS(*status), 0);
}

}  // namespace
}  // namespace zeft::testing
