// The small course of the pseudo-terminal reliability tests: home frame 4 (a pause frame to 5) and
// frame 5 (an answer frame with a field of three, "DIR", back to 4 when right), for a learner who
// is past the name frame, so that the home frame comes at once.
#pragma once

#include "support/fixture_course.h"

namespace zeft::reliability {

inline void write_home_and_answer_course(testing::FixtureCourse& course) {
  using testing::cp;
  auto& home = course.part1(4);
  home.param = 5;
  home.text = {{3, 5, cp("Главная рамка курса")}};
  auto& answer = course.part1(5);
  answer.mode = 'A';
  answer.param = 3;
  answer.answer = "DIR";
  answer.input_row = 12;
  answer.input_col = 10;
  answer.text = {{3, 5, cp("Напишите DIR")}};
  answer.on_right = {4, {}, 0};
  answer.on_wrong = {5, {}, 0};
  course.write();
  course.write_learner(0, 0, "Иван");
}

}  // namespace zeft::reliability
