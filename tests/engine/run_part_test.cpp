// Every way out of a part program on the headless front-end: the end of the run that the host
// asks for, bad course data, a hand-over, and a whole course walked through both parts.
#include "engine/run_part.h"

#include "engine_fixture.h"
#include "launcher/launcher.h"
#include "support/headless_frontend.h"
#include "support/part_programs.h"

namespace zeft::engine {
namespace {

class RunPart : public EngineTest {
 protected:
  void pause(int set, int number, int next) {
    auto& f = set == 0 ? course.part1(number) : course.part2(number);
    f.mode = '0';
    f.param = next;
    f.text = {{1, 1, (set == 0 ? "p1-" : "p2-") + std::to_string(number)}};
  }
  struct Run {
    int exit_code;
    std::string stderr_text;
    int restores;
    std::vector<std::string> replaced_by;
  };
  Run run(Part part, std::string_view script) {
    course.write();
    testing::HeadlessFrontend frontend(dir());
    frontend.headless.keyboard().type(script);
    ::testing::internal::CaptureStderr();
    const int code = run_part(frontend, *testing::new_part_program(part));
    const std::string err = ::testing::internal::GetCapturedStderr();
    return {code, err, frontend.restores, frontend.headless.programs().replaced_by()};
  }
};

struct EndCase {
  const char* what;
  Part part;
  std::vector<std::array<int, 3>> pauses;
  const char* script;
  int saved_frame;   // on disk afterwards
  int display_mode;  // on disk afterwards
};

class EndOfRun : public RunPart, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndOfRun, KeepsThePlaceOnceTheLearnerIsPastTheNameFrame) {
  const auto& c = GetParam();
  for (const auto& [set, frame, next] : c.pauses) pause(set, frame, next);
  course.write_learner(33, 0, "ИВАН");
  const Run r = run(c.part, c.script);
  EXPECT_EQ(r.exit_code, exit_ended);
  EXPECT_EQ(r.restores, 1);
  EXPECT_EQ(r.stderr_text, "");
  const auto disk = learner_on_disk();
  EXPECT_EQ(disk.saved_frame, c.saved_frame);
  EXPECT_EQ(disk.display_mode, c.display_mode);
  EXPECT_EQ(disk.name, cp("ИВАН") + std::string(26, ' '));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EndOfRun,
    ::testing::Values(
        EndCase{"part 1 at frame 12", Part::one, {{0, 4, 12}, {0, 12, 13}}, "x<hangup>", 12, 2},
        EndCase{"part 1 at a part-2 frame", Part::one, {{0, 4, 530}, {1, 30, 31}}, "x<hangup>", 530, 2},
        EndCase{"part 1 before the first move: nothing written", Part::one, {{0, 4, 12}}, "<hangup>", 33, 2},
        EndCase{"part 1 at frame 1: nothing written", Part::one, {{0, 4, 1}, {0, 1, 1}}, "xx<hangup>", 33, 2},
        EndCase{"part 2 at its first frame", Part::two, {{1, 78, 80}}, "<hangup>", 578, 2},
        // A resume can reach part 2 only through frame 78: later frames keep 78.
        EndCase{"part 2 at frame 80", Part::two, {{1, 78, 80}, {1, 80, 81}}, "x<hangup>", 578, 2},
        EndCase{"part 2 at frame 110", Part::two, {{1, 78, 110}, {1, 110, 81}}, "x<hangup>", 578, 2},
        // The move to a leave frame keeps the place; ending the run there keeps it unchanged.
        EndCase{"part 1 at the leave frame", Part::one, {{0, 4, 12}, {0, 12, 184}, {0, 184, 5}}, "xx<hangup>", 12, 2},
        EndCase{"part 2 at part 1's leave frame", Part::two, {{1, 78, 684}, {0, 184, 5}}, "x<hangup>", 578, 2}),
    [](const ::testing::TestParamInfo<EndCase>& p) { return "case" + std::to_string(p.index); });

// A front-end whose display may come back (a hidden page) keeps the place and lets the run go on:
// inside part 2's drills the record names frame 78, while the drill on the screen stays current.
TEST_F(RunPart, KeepingThePlaceLeavesTheRunWhereItWas) {
  pause(1, 78, 80);
  pause(1, 80, 81);
  course.write_learner(33, 0, "ИВАН");
  Engine& e = start(0, 1, Part::two);
  show(80);
  keep_place_at_end(e);
  EXPECT_EQ(learner_on_disk().saved_frame, 578);
  EXPECT_EQ(e.current_frame, 80);
}

TEST_F(RunPart, TheEndDuringAFeedbackPauseKeepsTheFrameOnScreen) {
  pause(0, 4, 12);
  auto& menu = course.part1(12);
  menu.mode = '1';
  menu.param = 1;
  menu.input_row = 5;
  menu.input_col = 5;
  menu.choices = {{13, {{20, 1, 7, "feedback"}}, 1}};
  course.write_learner(33, 0, "");
  const Run r = run(Part::one, "x1<hangup>");
  EXPECT_EQ(r.exit_code, exit_ended);
  EXPECT_EQ(learner_on_disk().saved_frame, 12) << "not the jump's target";
}

// Marking the learner record waits for the disk, so the start shows its first screen before it
// marks the record, and marks it before it takes the first key.
TEST_F(RunPart, TheStartMarksTheRecordOnceItsFirstScreenIsShown) {
  struct Watched : testing::HeadlessFrontend {
    using HeadlessFrontend::HeadlessFrontend;
    std::function<void()> on_present;
    void present() override { on_present(); }
  };
  pause(0, 4, 12);
  pause(0, 12, 13);
  pause(1, 78, 80);
  pause(1, 80, 81);
  for (const Part part : {Part::one, Part::two}) {
    SCOPED_TRACE(part == Part::one ? "part 1" : "part 2");
    course.write_learner(33, 0, "ИВАН");
    course.write();
    Watched frontend(dir());
    std::vector<std::pair<std::string, int>> presents;  // the screen's first cells, the mode on disk
    frontend.on_present = [&] {
      presents.emplace_back(cells(frontend.headless.screen(), 1, 1, 5), learner_on_disk().display_mode);
    };
    std::vector<int> mode_at_keys;
    frontend.headless.keyboard().on_key_taken(
        [&](const platform::KeyCode&) { mode_at_keys.push_back(learner_on_disk().display_mode); });
    frontend.headless.keyboard().type("x<hangup>");
    EXPECT_EQ(run_part(frontend, *testing::new_part_program(part)), exit_ended);
    ASSERT_FALSE(presents.empty());
    EXPECT_EQ(presents.front(), std::make_pair(std::string(part == Part::one ? "p1-4 " : "p2-78"), 0))
        << "the frame is shown while the record still holds what the last run left";
    EXPECT_EQ(mode_at_keys, std::vector<int>{2});
  }
}

TEST_F(RunPart, AMissingCourseFileIsReportedInOneSentence) {
  pause(0, 4, 5);
  course.write();
  std::filesystem::remove(dir() / "PC2DR1");
  testing::HeadlessFrontend frontend(dir());
  ::testing::internal::CaptureStderr();
  const int code = run_part(frontend, *testing::new_part_program(Part::one));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Файл курса PC2DR1 не найден.\n");
  EXPECT_EQ(code, exit_course_error);
  EXPECT_EQ(frontend.restores, 1);
}

TEST_F(RunPart, AFrameBeyondTheEndOfTheFileIsReportedAndNothingIsLost) {
  pause(0, 4, 312);
  course.write_learner(33, 0, "ИВАН");
  const Run r = run(Part::one, "x");
  EXPECT_EQ(r.exit_code, exit_course_error);
  EXPECT_EQ(r.stderr_text, "Файл курса PC2DR1: нет записи 312.\n");
  EXPECT_EQ(r.restores, 1);
  EXPECT_EQ(learner_on_disk().saved_frame, 33);
}

TEST_F(RunPart, AHandOverEndsTheRun) {
  pause(0, 4, 578);
  course.write_learner(33, 0, "");
  const Run r = run(Part::one, "x");
  EXPECT_EQ(r.exit_code, exit_ended);
  EXPECT_EQ(r.replaced_by, std::vector<std::string>{"ZEFT-2"});
  EXPECT_EQ(r.stderr_text, "");
}

// A course of pause, menu and answer frames in both data sets, walked from a first start through
// part 1, part 2 and the launcher back to part 1's home frame, with feedback, tunes, hints and F9.
TEST_F(RunPart, ACourseRunsThroughBothPartsAndBack) {
  // Part 1: frame 1 (after the welcome screen) is a pause to a menu; its choice 2 leads to an
  // answer frame whose right answer goes on to part 2.
  pause(0, 1, 2);
  auto& menu = course.part1(2);
  menu.mode = '1';
  menu.param = 2;
  menu.input_row = 10;
  menu.input_col = 20;
  menu.text = {{10, 1, cp("Ваш выбор:")}};
  menu.choices = {{1, {}, 0}, {3, {{22, 5, 6, "Хорошо."}}, 1}};
  auto& answer = course.part1(3);
  answer.mode = '2';
  answer.param = 4;
  answer.answer = "TIME";
  answer.input_row = 12;
  answer.input_col = 10;
  answer.hint = {14, 24, 40, "TIME - время"};
  answer.on_right = {578, {{22, 5, 2, "Верно!"}, {23, 5, 2, "Переходим ко второй части."}}, 1};
  answer.on_wrong = {3, {{22, 5, 4, "Неверно."}}, 2};
  pause(0, 4, 1);
  // Part 2: a pause, then an answer frame that F9 answers, then out of its frames.
  pause(1, 78, 79);
  auto& drill = course.part2(79);
  drill.mode = '2';
  drill.param = 3;
  drill.answer = "DIR";
  drill.input_row = 5;
  drill.input_col = 5;
  drill.on_right = {111, {{20, 1, 6, "Молодец!"}}, 1};

  // A first start on a monochrome adapter: no question, the title screen waits by itself.
  course.write();
  {
    testing::HeadlessFrontend frontend(dir(), true);
    auto& keys = frontend.headless.keyboard();
    keys.type("x");                             // frame 1, shown twice (the first move from frame 0)
    keys.type("x");                             // frame 1 again
    keys.type("2<wait>");                       // the menu: choice 2, its feedback pause runs out
    keys.type("tame<Enter>");                   // wrong: the message stays, the error tune
    keys.type("<Backspace><F8>");               // the field is empty again; F8 shows the hint
    keys.type("time<Enter><wait>");             // right: on to 578, part 2
    std::vector<platform::TextScreen> screens;  // as each key was taken
    keys.on_key_taken([&](const platform::KeyCode&) { screens.push_back(frontend.headless.screen()); });
    EXPECT_EQ(run_part(frontend, *testing::new_part_program(Part::one)), exit_ended);
    ASSERT_EQ(screens.size(), 15u);
    const platform::TextScreen& after_hint = screens[10];  // when "t" was typed
    EXPECT_EQ(cells(after_hint, 22, 5, 8), "Неверно.");
    EXPECT_EQ(cells(after_hint, 24, 40, 25), "ДОС: TIME - время        ");
    EXPECT_EQ(frontend.headless.programs().replaced_by(), std::vector<std::string>{"ZEFT-2"});
    EXPECT_EQ(frontend.headless.speaker().tunes(), (std::vector<std::string>{"O3L16CL2F", "O1L16CO0L2C", "O3L16CL2F"}));
    const auto disk = learner_on_disk();
    EXPECT_EQ(disk.display_mode, 1) << "the real display mode crosses the hand-over";
    EXPECT_EQ(disk.saved_frame, 0);
  }
  {
    testing::HeadlessFrontend frontend(dir(), true);
    frontend.headless.keyboard().type("x<F9><wait>");
    EXPECT_EQ(run_part(frontend, *testing::new_part_program(Part::two)), exit_ended);
    EXPECT_EQ(frontend.headless.programs().replaced_by(), std::vector<std::string>{"ZEFT"});
    EXPECT_EQ(cells(frontend.headless.screen(), 5, 5, 3), "DIR") << "F9 typed the answer";
    EXPECT_EQ(learner_on_disk().display_mode, 1);
  }
  {
    platform::HeadlessMachine launcher_machine(dir());
    EXPECT_EQ(launcher::run_launcher(launcher_machine.programs()), launcher::exit_course_ran);
    EXPECT_EQ(launcher_machine.programs().started(), std::vector<std::string>{"ZEFT-1"});
  }
  {
    testing::HeadlessFrontend frontend(dir(), true);
    frontend.headless.keyboard().type("<hangup>");
    EXPECT_EQ(run_part(frontend, *testing::new_part_program(Part::one)), exit_ended);
    EXPECT_EQ(cells(frontend.headless.screen(), 1, 1, 4), "p1-4") << "the home frame";
    EXPECT_EQ(learner_on_disk().display_mode, 2);
  }
}

}  // namespace
}  // namespace zeft::engine
