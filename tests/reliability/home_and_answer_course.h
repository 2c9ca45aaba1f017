// The small courses of the pseudo-terminal reliability tests: home frame 4 (a pause frame to 5) and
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

// A course that goes round both parts: home frame 4 leads on a key to frame 78 of part 2, which
// leads on a key back to the home frame, through the launcher. Each frame names its part.
inline void write_round_trip_course(testing::FixtureCourse& course, int display_mode = 0) {
  using testing::cp;
  auto& home = course.part1(4);
  home.param = 578;  // a key: on to part 2
  home.text = {{3, 5, cp("Часть первая")}};
  auto& part2 = course.part2(78);
  part2.param = 504;  // a key: back to the home frame, through the launcher
  part2.text = {{3, 5, cp("Часть вторая")}};
  course.write();
  course.write_learner(0, display_mode, "Иван");
}

}  // namespace zeft::reliability
