#include "drill_course.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "support/fixture_course.h"

namespace zeft::part2::testing {

namespace {

using zeft::testing::cp;
using zeft::testing::FixtureCourse;
using zeft::testing::Frame;
using zeft::testing::Jump;

// A drill frame drawn over what the screen shows, with its instruction on row 1 (a frame's text
// clears the rows it draws on, so the lesson lines below stay).
Frame& drill(FixtureCourse& course, int number, int type, int row, int col, int param, const std::string& instruction) {
  Frame& f = course.part2(number);
  f.type = type;
  f.mode = '2';
  f.clear = 'N';
  f.topic = frame::topic;
  f.input_row = row;
  f.input_col = col;
  f.param = param;
  f.text = {{1, 1, cp(instruction)}};
  f.hint = {14, 24, 50, "клавиши правки"};
  return f;
}

Frame& pause_frame(FixtureCourse& course, int number, int param, const std::string& text) {
  Frame& f = course.part2(number);
  f.mode = '0';
  f.clear = 'Y';
  f.topic = frame::topic;
  f.param = param;
  f.text = {{1, 1, cp(text)}};
  return f;
}

}  // namespace

void write_drill_course(const std::filesystem::path& dir, int display_mode) {
  using namespace frame;
  FixtureCourse course(dir);
  pause_frame(course, start, qwerty, "Клавиши правки строки");

  // QUEST: the word on row 5, the new line on row 7.
  drill(course, qwerty, 35, 5, 10, quest_q, "Напечатайте QWERTYUIOP и нажмите F5").clear = 'Y';
  drill(course, quest_q, 36, 7, 10, quest_ue, "F1 вызывает Q");
  drill(course, quest_ue, 37, 7, 11, quest_st, "Напечатайте U и нажмите F1");
  drill(course, quest_st, 38, 7, 13, ins_drill, "Напечатайте S, нажмите F1 и Enter");
  Frame& ins_frame = drill(course, ins_drill, 39, 8, 10, 0, "Нажмите Ins");
  ins_frame.on_right = Jump{num_lock_on, {{24, 5, 4, "Num Lock включен!"}}, 2};
  ins_frame.on_wrong = Jump{digits, {}, 0};
  pause_frame(course, num_lock_on, digits, "Выключите Num Lock");

  // 259: the digits on row 9, the new line on row 11.
  drill(course, digits, 40, 9, 10, del_1, "Напечатайте 1234567890 и нажмите F5").clear = 'Y';
  drill(course, del_1, 41, 11, 10, recall_2, "Del пропускает 1");
  drill(course, recall_2, 42, 11, 10, del_del_5, "F1 вызывает 2");
  drill(course, del_del_5, 43, 11, 11, del3_9, "Два раза Del, затем F1");
  drill(course, del3_9, 44, 11, 12, end_259, "Три раза Del, затем F1");
  drill(course, end_259, 45, 11, 13, 0, "Нажмите Enter").on_right = Jump{cue, {{24, 5, 2, "Верно: 259"}}, 1};

  // COMPUTE: the word on row 13, the new line on row 15.
  drill(course, cue, 46, 13, 10, recall_c, "Напечатайте CUE и нажмите F5");
  drill(course, recall_c, 47, 15, 10, ins_omp, "F1 вызывает C");
  drill(course, ins_omp, 48, 15, 11, recall_u, "Ins, OMP, Ins");
  drill(course, recall_u, 49, 15, 14, ins_t, "F1 вызывает U");
  drill(course, ins_t, 50, 15, 15, end_compute, "Ins и T");
  drill(course, end_compute, 51, 15, 16, 0, "F1 и Enter").on_right = Jump{histake, {}, 0};

  // MISTAKE: the word on row 17, the new line on row 19.
  drill(course, histake, 52, 17, 10, type_m, "Напечатайте HISTAKE и нажмите F5");
  drill(course, type_m, 53, 19, 10, end_mistake, "Напечатайте M");
  drill(course, end_mistake, 54, 19, 11, 0, "F3 и Enter").on_right = Jump{struggling, {}, 0};

  // STRING: the word on row 21, the new line on row 23; F3 writes "ING" over the "I" of F4.
  drill(course, struggling, 55, 21, 10, f2_str, "Напечатайте STRUGGLING и нажмите F5");
  drill(course, f2_str, 56, 23, 10, f4_i, "F2 и U");
  drill(course, f4_i, 57, 23, 13, end_string, "F4 и I");
  drill(course, end_string, 58, 23, 13, 0, "F3 и Enter").on_right = Jump{esc_line, {}, 0};

  Frame& esc_frame = drill(course, esc_line, 59, esc_row, esc_col, 0, "Esc, F3 и Enter");
  esc_frame.hint.text = "Esc - отмена строки";
  esc_frame.on_right = Jump{ctrl_prtsc, {}, 0};
  drill(course, ctrl_prtsc, 60, 13, 1, last, "Нажмите Ctrl+PrtSc");
  pause_frame(course, last, 111, "Конец второй части");

  course.write();
  course.write_learner(0, display_mode, "Ученик");
}

}  // namespace zeft::part2::testing
