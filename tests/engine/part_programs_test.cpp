// The part programs as a whole on the headless machine: start-up, the frame loop, dispatch and the
// moving-on checks with their learner-file writes and hand-overs.
#include "support/part_programs.h"
#include "engine/frame_loop.h"
#include "engine_fixture.h"

namespace zeft::engine {
namespace {

class PartPrograms : public EngineTest {
 protected:
  // Runs the part program until the key script runs out (the name of the program it handed over
  // to otherwise).
  std::string run(Part part, platform::Machine* on = nullptr) {
    course.write();
    engine.emplace(on ? *on : machine.machine(), part);
    const std::unique_ptr<PartProgram> p = testing::new_part_program(part);
    try {
      p->start_up(*engine);
      frame_loop(*engine, *p);
    } catch (const platform::ScriptEnded&) {
      return "";
    } catch (const platform::ProgramReplaced& replaced) {
      return replaced.name;
    }
    return "?";
  }
  // A pause frame that names itself on row 1 and leads to `next`.
  void pause(int set, int number, int next) {
    auto& f = set == 0 ? course.part1(number) : course.part2(number);
    f.mode = '0';
    f.param = next;
    f.text = {{1, 1, (set == 0 ? "p1-" : "p2-") + std::to_string(number)}};
  }
  // Runs the part on three keys, scribbling on the screen at each: whether the scribble of the key
  // before was still there when the second and the third key were taken (a redraw wipes it).
  std::vector<bool> scribbles_kept(Part part) {
    course.write_learner(0, 0, "");
    int keys = 0;
    std::vector<bool> kept;
    machine.keyboard().on_key_taken([&](const platform::KeyCode&) {
      if (keys > 0) kept.push_back(screen().char_at(10, 10) == '#');
      ++keys;
      screen().write_cells(10, 10, '#', 7);
    });
    type("xxx");
    run(part);
    return kept;
  }
};

struct MoveCase {
  const char* what;
  Part part;
  std::vector<std::array<int, 3>> pauses;  // data set, frame, next frame
  int keys;
  const char* replaced_by;
  const char* shown;  // row 1 when the script ran out
  int data_set;
  int saved_frame;   // on disk
  int display_mode;  // on disk
};

class MovingOn : public PartPrograms, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MovingOn, SwitchesSavesAndHandsOver) {
  const auto& c = GetParam();
  for (const auto& [set, frame, next] : c.pauses) pause(set, frame, next);
  course.write_learner(33, 0, "ИВАН");  // a run after a hand-over: no welcome screen
  for (int i = 0; i < c.keys; ++i) type("x");
  EXPECT_EQ(run(c.part), c.replaced_by);
  if (*c.shown) {
    EXPECT_EQ(row_text(1), c.shown);
  }
  EXPECT_EQ(engine->data_set, c.data_set);
  const auto disk = learner_on_disk();
  EXPECT_EQ(disk.saved_frame, c.saved_frame);
  EXPECT_EQ(disk.display_mode, c.display_mode);
  EXPECT_EQ(disk.name, cp("ИВАН") + std::string(26, ' '));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MovingOn,
    ::testing::Values(
        MoveCase{
            "part 1 starts at the home frame; the record is marked", Part::one, {{0, 4, 4}}, 0, "", "p1-4", 0, 33, 2},
        MoveCase{"684 from the part-1 data set",
                 Part::one,
                 {{0, 4, 12}, {0, 12, 684}, {1, 184, 1}},
                 2,
                 "",
                 "p2-184",
                 1,
                 12,
                 2},
        MoveCase{"184 from the part-2 data set",
                 Part::one,
                 {{0, 4, 530}, {1, 30, 184}, {1, 184, 1}},
                 2,
                 "",
                 "p2-184",
                 1,
                 530,
                 2},
        MoveCase{"184 from the part-1 data set",
                 Part::one,
                 {{0, 4, 12}, {0, 12, 184}, {0, 184, 1}},
                 2,
                 "",
                 "p1-184",
                 0,
                 12,
                 2},
        MoveCase{"578 from the part-1 data set hands over", Part::one, {{0, 4, 578}}, 1, "ZEFT-2", "", 1, 33, 0},
        MoveCase{
            "78 from the part-2 data set hands over", Part::one, {{0, 4, 530}, {1, 30, 78}}, 2, "ZEFT-2", "", 1, 33, 0},
        MoveCase{
            "other part-2 frames are shown by part 1", Part::one, {{0, 4, 579}, {1, 79, 1}}, 1, "", "p2-79", 1, 33, 2},
        MoveCase{"504 from the part-2 data set", Part::one, {{0, 4, 530}, {1, 30, 504}}, 2, "", "p1-4", 0, 33, 2},
        MoveCase{"part 2 starts at 78; the record is marked", Part::two, {{1, 78, 78}}, 0, "", "p2-78", 1, 33, 2},
        MoveCase{"part 2 at 110 shows it", Part::two, {{1, 78, 110}, {1, 110, 1}}, 1, "", "p2-110", 1, 33, 2},
        MoveCase{"part 2 at 77 hands back", Part::two, {{1, 78, 77}}, 1, "ZEFT", "", 1, 33, 0},
        MoveCase{"part 2 at 111 hands back", Part::two, {{1, 78, 111}}, 1, "ZEFT", "", 1, 33, 0},
        MoveCase{"part 2 at 504 hands back", Part::two, {{1, 78, 504}}, 1, "ZEFT", "", 1, 33, 0},
        MoveCase{"684 in part 2 shows part-1 frame 184",
                 Part::two,
                 {{1, 78, 80}, {1, 80, 684}, {0, 184, 5}},
                 2,
                 "",
                 "p1-184",
                 0,
                 580,
                 2},
        MoveCase{"and any move from it hands back",
                 Part::two,
                 {{1, 78, 80}, {1, 80, 684}, {0, 184, 5}},
                 3,
                 "ZEFT",
                 "",
                 0,
                 580,
                 0}),
    [](const ::testing::TestParamInfo<MoveCase>& p) { return "case" + std::to_string(p.index); });

TEST_F(PartPrograms, EscInPartTwoHandsBackToTheLauncher) {
  pause(1, 78, 79);
  course.write_learner(33, 1, "");
  type("<Esc>");
  EXPECT_EQ(run(Part::two), "ZEFT");
  EXPECT_EQ(learner_on_disk().display_mode, 1);
}

TEST_F(PartPrograms, PartOneDrawsItsFirstFrameTwice) {
  // Frame 4 leads to itself: the first key still runs the moving-on checks (current_frame was
  // 0) and draws frame 4 again; the second key dispatches it again without drawing.
  pause(0, 4, 4);
  EXPECT_EQ(scribbles_kept(Part::one), (std::vector<bool>{false, true}));
}

TEST_F(PartPrograms, PartTwoDispatchesItsFirstFrameAgainWithoutDrawing) {
  pause(1, 78, 78);
  EXPECT_EQ(scribbles_kept(Part::two), (std::vector<bool>{true, true}));
}

TEST_F(PartPrograms, AFirstRunShowsTheWelcomeScreenThenFrameOne) {
  // A monochrome adapter: the display type is not asked, the title screen waits by itself.
  platform::HeadlessMachine mono(dir(), true);
  pause(0, 1, 1);
  pause(0, 4, 4);
  EXPECT_EQ(run(Part::one, &mono.machine()), "");
  EXPECT_EQ(cells(mono.screen(), 1, 1, 4), "p1-1");
  EXPECT_EQ(engine->display_mode, 1);
  EXPECT_EQ(learner_on_disk().display_mode, 2);
  EXPECT_EQ(file_bytes("NAME").size(), 128u);
}

struct UpperFoldCase {
  int set;
  int frame;
  int type;
  bool capitals_shown;
};

class UpperFold : public PartPrograms, public ::testing::WithParamInterface<UpperFoldCase> {};

TEST_P(UpperFold, PartOneFoldsThePartTwoFramesUpTo58AndType32) {
  const auto& c = GetParam();
  pause(0, 4, 500 * c.set + c.frame);
  auto& f = c.set == 0 ? course.part1(c.frame) : course.part2(c.frame);
  f.mode = '2';
  f.type = c.type;
  f.input_row = 12;
  f.input_col = 5;
  f.param = 3;
  course.write_learner(0, 0, "");
  type("xdi");
  run(Part::one);
  EXPECT_EQ(text_at(12, 5, 2), c.capitals_shown ? "DI" : "di");
}

INSTANTIATE_TEST_SUITE_P(Frames, UpperFold,
                         ::testing::Values(UpperFoldCase{1, 58, 0, true}, UpperFoldCase{1, 59, 0, false},
                                           UpperFoldCase{0, 58, 0, false}, UpperFoldCase{0, 20, 32, true}));

TEST_F(PartPrograms, TypeThirtyTwoTypesInTheInputColour) {
  pause(0, 4, 20);
  auto& f = course.part1(20);
  f.mode = '2';
  f.type = 32;
  f.input_row = 12;
  f.input_col = 5;
  f.param = 3;
  course.write_learner(0, 0, "");
  type("xa");
  run(Part::one);
  EXPECT_EQ(attr(12, 5), 2) << "green on a colour display";
}

TEST_F(PartPrograms, PartTwoTypesWithoutAHandlerWaitForAKey) {
  for (const int frame_type : {34, 61}) {
    pause(1, 78, 80);
    auto& f = course.part2(80);
    f.type = frame_type;
    f.mode = '0';
    f.param = 79;
    f.topic = 90;
    pause(1, 90, 90);
    course.part2(90).text = {{1, 1, "topic"}};
    course.write_learner(0, 0, "");
    machine.keyboard().type("xabc<F7>");
    EXPECT_EQ(run(Part::two), "") << frame_type;
    EXPECT_EQ(engine->current_frame, 90) << "only the hot key led away";
    EXPECT_EQ(row_text(1), "topic");
  }
}

TEST_F(PartPrograms, LeaveOnlyFramesIgnoreEveryKeyButEscAndF7) {
  pause(1, 78, 80);
  auto& f = course.part2(80);
  f.type = 4;
  f.topic = 90;
  pause(1, 90, 90);
  course.write_learner(0, 0, "");
  type("xa<F9><Enter><F7>");
  run(Part::two);
  EXPECT_EQ(engine->current_frame, 90);
  EXPECT_EQ(machine.keyboard().keys_left(), 0u);
}

}  // namespace
}  // namespace zeft::engine
