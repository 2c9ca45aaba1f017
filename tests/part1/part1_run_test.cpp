// The part-1 program with its handlers, from the welcome screen through the name frame: resuming at
// a saved frame of the part-2 data set, and a learner who leaves and comes back in a later run.
#include <gtest/gtest.h>

#include "engine/frame_loop.h"
#include "part1/part1_program.h"
#include "platform/code_page.h"
#include "scenario.h"

namespace zeft::part1 {
namespace {

using platform::to_cp866;
using testing::cp;
using testing::Jump;
using testing::trimmed_row;

// Frame 1 is the name frame, frames 2 and 3 pause frames (3 leads to the leave frame 184, which
// only Esc and F7 leave); frame 30 of the part-2 data set is also one that only Esc and F7 leave.
void write_little_course(testing::FixtureCourse& course) {
  auto& name = course.part1(1);
  name.type = 2;
  name.mode = '2';
  name.input_row = 12;
  name.input_col = 20;
  name.text = {{10, 5, cp("Как Вас зовут?")}};
  auto& second = course.part1(2);
  second.clear = 'N';
  second.param = 3;
  second.text = {{5, 1, cp("Урок 2")}};
  auto& third = course.part1(3);
  third.param = 184;
  third.text = {{5, 1, cp("Урок 3")}};
  auto& leave = course.part1(184);
  leave.type = 4;
  leave.text = {{5, 1, cp("До свидания")}};
  auto& home = course.part1(4);
  home.text = {{5, 1, cp("Главное меню")}};
  auto& resumed = course.part2(30);
  resumed.type = 4;
  resumed.text = {{5, 1, cp("Кадр 30 второй части")}};
}

TEST(Part1Run, ReturningLearnerAnsweringYResumesInThePartTwoDataSet) {
  testing::Scenario t;
  write_little_course(t.course);
  t.course.write_learner(530, 2, "IVAN");
  t.type("n<wait>");      // monochrome display; the title screen runs out
  t.type("ivan<Enter>");  // the name frame
  t.type("y");            // resume
  t.run_part1();
  EXPECT_TRUE(t.script_ran_out);
  EXPECT_EQ(t.e().data_set, 1);
  EXPECT_EQ(t.e().current_frame, 30);
  EXPECT_EQ(trimmed_row(t.hm.screen(), 5), "Кадр 30 второй части");
  EXPECT_TRUE(t.hm.programs().replaced_by().empty());  // part 1 shows frame 30 itself
  ASSERT_GE(t.at_key.size(), 7u);
  EXPECT_EQ(trimmed_row(t.at_key.back(), 20), "           Я Вас помню     IVAN");
}

TEST(Part1Run, NewLearnerIsGreetedAndGoesOnToFrameTwo) {
  testing::Scenario t;
  write_little_course(t.course);
  t.type("y<wait>petr<Enter>");
  t.run_part1();
  EXPECT_EQ(t.e().current_frame, 2);
  EXPECT_EQ(t.e().display_mode, 0);
  // Frame 2 draws over the name frame: the greeting stays readable.
  EXPECT_EQ(trimmed_row(t.hm.screen(), 22), "        Хэлло PETR! Мне очень  приятно !");
  EXPECT_EQ(trimmed_row(t.hm.screen(), 5), "Урок 2");
}

TEST(Part1Run, LearnerWhoLeftIsRecognisedInTheNextRunAndResumesThere) {
  // First run, with no learner file yet: the learner types a name, reads two frames and reaches
  // the leave frame, where the place is kept; then the machine is switched off.
  testing::Scenario first;
  write_little_course(first.course);
  first.type("y<wait>ivan<Enter>xx");
  first.run_part1();
  EXPECT_EQ(first.e().current_frame, 184);
  const auto kept = testing::read_learner(first.dir.path());
  EXPECT_EQ(kept.saved_frame, 3);
  EXPECT_EQ(kept.display_mode, 2);
  EXPECT_EQ(kept.name, "IVAN" + std::string(26, ' '));

  // Second run on the same folder, so on the same NAME file.
  platform::HeadlessMachine again(first.dir.path());
  engine::Engine e(again.machine(), engine::Part::one);
  std::vector<std::string> row20_when_answering;
  again.keyboard().on_key_taken([&](const platform::KeyCode& key) {
    if (key == "y") row20_when_answering.push_back(trimmed_row(again.screen(), 20));
  });
  again.keyboard().type("y<wait>Ivan<Enter>y");
  try {
    part1::Part1Program program;
    program.start_up(e);
    engine::frame_loop(e, program);
  } catch (const platform::ScriptEnded&) {
  }
  // The first "y" answered the display question, the second the offer to resume.
  ASSERT_EQ(row20_when_answering.size(), 2u);
  EXPECT_EQ(row20_when_answering[1], "           Я Вас помню     IVAN");
  EXPECT_EQ(e.current_frame, 3);
  EXPECT_EQ(e.data_set, 0);
  EXPECT_EQ(trimmed_row(again.screen(), 5), "Урок 3");
}

}  // namespace
}  // namespace zeft::part1
