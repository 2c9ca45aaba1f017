// Whole frames as the learner sees them, against golden screens under golden/.
#include "support/golden.h"
#include "engine/answers.h"
#include "engine/key_input.h"
#include "engine/menus.h"
#include "engine_fixture.h"

namespace zeft::engine {
namespace {

// The engine draws a frame on the headless screen and the screen is then held against a stored
// text file, so a change anywhere on it makes the case fail.
class Golden : public EngineTest {
 protected:
  void expect_golden(const std::string& name) {
    // compare_with_golden returns the difference as text, and an empty string stands for a match.
    // Comparing with "" makes a failing case print what differs.
    const std::string difference =
        testing::compare_with_golden(screen(), std::filesystem::path(ZEFT_GOLDEN_DIR) / (name + ".txt"));
    EXPECT_EQ(difference, "");
  }

  // A lesson frame with most of what a text stream can hold: colours, backgrounds, a tabulation,
  // glyphs of control codes, a segment over two text records.
  void lesson_frame() {
    // The fields must be filled in before start, because start writes the course files that show
    // reads back.
    auto& f = course.part1(7);
    f.back = 1;
    // std::string(1, 16) is one character of code 16, which the renderer draws as a glyph. Colour
    // codes take no cell, so they shift nothing on the row.
    f.text = {
        {2, 20, fg(6) + cp("Урок 3.  Клавиша  Esc")},
        {4, 3, cp("Клавиша ") + fg(8) + "Esc" + fg(7) + cp(" отменяет то, что вы начали писать.")},
        {6, 3, cp("Нажмите её, когда:") + "\t" + bg(4) + fg(6) + cp(" ошиблись ") + bg(1) + fg(7) + "."},
        {8, 5, std::string(1, 16) + cp(" строка команды стирается;")},
        {9, 5, std::string(1, 16) + cp(" курсор уходит на новую строку.")},
        {12, 3, fg(0) + cp("Внимание!") + fg(2) + cp(" Это важно.")},
        {14, 3, bg(7) + fg(10) + cp(" Клавиши ") + bg(1) + fg(7) + cp(" - на следующей странице.")},
    };
    f.mode = '0';
    f.param = 8;
  }
};

TEST_F(Golden, ALessonFrameInColour) {
  lesson_frame();
  start(0);
  show(7);
  expect_golden("lesson_colour");
}

// Background 4 is not the frame's own background 1, so display mode 1 turns it into reverse video,
// and the same stream needs a golden of its own.
TEST_F(Golden, TheSameFrameOnAMonochromeDisplay) {
  lesson_frame();
  start(1);
  show(7);
  expect_golden("lesson_monochrome");
}

TEST_F(Golden, AnAnswerFrameAfterAWrongAnswerWithItsHint) {
  auto& f = course.part1(12);
  f.back = 1;
  f.mode = '2';
  // The prompt on row 18 takes 28 cells, columns 3 to 30, so the field at column 33 starts after
  // two blank ones.
  f.input_row = 18;
  f.input_col = 33;
  f.param = 4;
  f.answer = "TIME";
  f.text = {{16, 3, fg(6) + cp("Какая команда показывает время?")},
            {18, 3, cp("Напишите её и нажмите ") + fg(8) + "Enter" + fg(7) + ":"}};
  f.hint = {14, 24, 50, "TIME - время"};
  f.on_wrong = {12, {{21, 5, 4, "Неверно."}, {22, 5, 7, "Попробуйте ещё раз."}}, 2};
  Engine& e = start(0);
  show(12);
  // The word is kept as DATE, which does not match TIME, so the first ask_answer ends with a wrong
  // answer. Nothing follows F8 in the script, so the second call runs dry while it waits.
  type("date<Enter><F8>");
  ask_answer(e);
  EXPECT_THROW(ask_answer(e), platform::ScriptEnded);  // waits in the field, the hint shown
  expect_golden("answer_wrong_with_hint");
}

TEST_F(Golden, AMenuAfterARefusedKey) {
  auto& f = course.part1(3);
  f.back = 3;
  f.mode = '1';
  f.param = 3;
  f.input_row = 12;
  f.input_col = 40;
  f.text = {{4, 10, fg(6) + cp("Что вы хотите изучить?")},
            {6, 12, cp("1 - клавиатуру")},
            {7, 12, cp("2 - команду TIME")},
            {8, 12, cp("3 - команду DATE")},
            {12, 10, cp("Введите номер темы:")}};
  for (int i = 1; i <= 3; ++i) f.choices.push_back({10 + i, {}, 0});
  Engine& e = start(0);
  show(3);
  // Only topics 1 to 3 exist, so 7 is refused and the menu waits for another key, which the script
  // does not have.
  type("7");
  EXPECT_THROW(topic_menu(e), platform::ScriptEnded);
  expect_golden("menu_refused");
}

}  // namespace
}  // namespace zeft::engine
