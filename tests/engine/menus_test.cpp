/*
 * Runs pause_prompt and topic_menu on the headless machine with scripted keys. Each test fills in
 * course frames, calls start(), draws a frame with show(), queues its script with type() and then
 * calls the prompt, which runs until a key ends it. The outcome is read from next_frame or
 * back_flag, the screen and the speaker's beeps. Where the screen matters at the moment a key is
 * awaited, a hook copies it as each key is taken.
 */
#include "engine/menus.h"

#include "engine/answers.h"
#include "engine_fixture.h"

namespace zeft::engine {
namespace {

class Menus : public EngineTest {
 protected:
  // The copy is made before the key is acted on, so snapshots[1] holds what handling the first key
  // left on the screen.
  void snapshot_at_each_key() {
    machine.keyboard().on_key_taken([this](const platform::KeyCode&) { snapshots.push_back(screen()); });
  }
  // A menu at frame 3: "Выбор:" in yellow on blue in front of the digit cell (10, 20).
  testing::Frame& menu(int param, int menu_answer = 0) {
    auto& f = course.part1(3);
    f.mode = '1';
    f.back = 1;
    f.param = param;
    f.menu_answer = menu_answer;
    f.input_row = 10;
    f.input_col = 20;
    // Six letters from column 14 fill columns 14 to 19, right up to the digit cell, whose echo
    // takes its colours from them.
    f.text = {{10, 14, fg(6) + cp("Выбор:")}};
    // Choice i leads to frame 10 + i, so digit 2 gives next_frame 12. Nine entries exist whatever
    // param is: a digit is then refused because of param, not for want of a choice.
    for (int i = 1; i <= 9; ++i) f.choices.push_back({10 + i, {}, 0});
    return f;
  }
  std::vector<platform::TextScreen> snapshots;
};

TEST_F(Menus, ThePausePromptWaitsForANewKeyAndMovesOn) {
  course.part1(2).param = 12;
  Engine& e = start();
  show(2);
  snapshot_at_each_key();
  // The "q" is already waiting when the prompt starts: it is taken and dropped, and only "x" moves
  // on, hence two snapshots.
  type("<ahead>q</ahead>x");
  pause_prompt(e);
  EXPECT_EQ(e.next_frame, 12);
  ASSERT_EQ(snapshots.size(), 2u) << "the typed-ahead key and the new one";
  EXPECT_EQ(cells(snapshots[1], 25, 60, 20), "НАЖМИТЕ   КЛАВИШУ   ");
  EXPECT_EQ(snapshots[1].attribute_at(25, 60), 0x70);
  EXPECT_EQ(row_text(25), "") << "the status line is clear again";
  EXPECT_EQ(machine.keyboard().keys_left(), 0u);
}

struct PauseKeyCase {
  const char* script;
  int next_frame;
};

class PauseKeys : public Menus, public ::testing::WithParamInterface<PauseKeyCase> {};

TEST_P(PauseKeys, EveryKeyButEscAndF7MovesOn) {
  course.part1(2).param = 12;
  // param, topic and the Esc target 4 all differ, so next_frame tells which way was taken.
  course.part1(2).topic = 9;
  Engine& e = start();
  show(2);
  type(GetParam().script);
  pause_prompt(e);
  EXPECT_EQ(e.next_frame, GetParam().next_frame);
}

INSTANTIATE_TEST_SUITE_P(Keys, PauseKeys,
                         ::testing::Values(PauseKeyCase{"<F9>", 12}, PauseKeyCase{"<Enter>", 12},
                                           PauseKeyCase{"<Esc>", 4}, PauseKeyCase{"<F7>", 9},
                                           PauseKeyCase{"<F8><Right>", 12}));

TEST_F(Menus, AValidDigitIsEchoedInTheColoursBeforeItAndTaken) {
  menu(3);
  Engine& e = start();
  show(3);
  type("2<wait>");
  topic_menu(e);
  EXPECT_EQ(e.next_frame, 12);
  EXPECT_EQ(screen().char_at(10, 20), '2');
  // 1 * 16 + 14: yellow on blue, as in the text that ends just before the cell.
  EXPECT_EQ(attr(10, 20), 0x1E);
  EXPECT_EQ(machine.speaker().beeps(), 0);
}

struct RefusedCase {
  const char* script;
  char echoed;
};

class MenuRefusals : public Menus, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(MenuRefusals, BeepShowThePromptAndWaitAgain) {
  menu(3);
  Engine& e = start();
  show(3);
  // The first key is refused and the "3" after it ends the menu, so the second snapshot shows the
  // refusal.
  type(std::string(GetParam().script) + "3<wait>");
  snapshot_at_each_key();
  topic_menu(e);
  ASSERT_EQ(snapshots.size(), 2u);
  EXPECT_EQ(snapshots[1].char_at(10, 20), GetParam().echoed);
  EXPECT_EQ(cells(snapshots[1], 25, 9, 35), "      Введите  число от  1  до    3");
  EXPECT_EQ(snapshots[1].attribute_at(25, 9), 0x70);
  EXPECT_EQ(machine.speaker().beeps(), 1);
  EXPECT_EQ(e.next_frame, 13) << "the next key is taken";
  EXPECT_EQ(cells(screen(), 25, 9, 35), "      Введите  число от  1  до    3") << "the prompt stays";
}

INSTANTIATE_TEST_SUITE_P(Keys, MenuRefusals,
                         ::testing::Values(RefusedCase{"0", '0'}, RefusedCase{"4", '4'}, RefusedCase{"x", 'x'},
                                           RefusedCase{"<Enter>", ' '}, RefusedCase{"<Right>", ' '},
                                           RefusedCase{"<F9>", ' '} /* no menu_answer */));

TEST_F(Menus, F9TakesTheMenuAnswer) {
  menu(3, 2);
  Engine& e = start();
  show(3);
  type("<F9><wait>");
  topic_menu(e);
  EXPECT_EQ(screen().char_at(10, 20), '2');
  EXPECT_EQ(e.next_frame, 12);
}

TEST_F(Menus, EscReturnsAtOnceWithNothingEchoed) {
  menu(3);
  Engine& e = start();
  show(3);
  type("<Esc>");
  topic_menu(e);
  EXPECT_EQ(e.next_frame, 4);
  EXPECT_EQ(screen().char_at(10, 20), ' ');
  EXPECT_EQ(machine.speaker().beeps(), 0);
}

TEST_F(Menus, AMenuWithoutChoicesTakesNoDigitAndF9Neither) {
  menu(0, 1);
  Engine& e = start();
  show(3);
  // With param 0 both "1" and F9 (menu_answer 1) are refused, one beep each; F7 then ends the
  // loop.
  type("1<F9><F7>");
  topic_menu(e);
  EXPECT_EQ(machine.speaker().beeps(), 2);
  EXPECT_EQ(e.back_flag, 1);
  EXPECT_EQ(cells(screen(), 25, 9, 35), "      Введите  число от  1  до    0");
}

TEST_F(Menus, MoreThanNineChoicesCountAsNine) {
  menu(12);
  Engine& e = start();
  show(3);
  // The limit is 9 and not 12, so the digit 9 is still accepted and leads to 10 + 9 = 19.
  type("9<wait>");
  topic_menu(e);
  EXPECT_EQ(e.next_frame, 19);
}

TEST_F(Menus, PartTwoSpacesItsPromptItsOwnWay) {
  course.part2(3) = menu(3);
  Engine& e = start(0, 1, Part::two);
  show(3);
  // "x" is refused to bring up the prompt, then "3" ends the menu.
  type("x3<wait>");
  topic_menu(e);
  EXPECT_EQ(cells(screen(), 25, 9, 35), "  Введите   число  от  1  до      3");
}

TEST_F(Menus, MonochromePromptsAndNormalColours) {
  course.part1(2).param = 12;
  Engine& e = start(1);
  show(2);
  // Set after the frame is drawn, so that a prompt restoring its colours from back_colour would
  // leave background 3.
  e.back_colour = 3;
  type("x");
  pause_prompt(e);
  EXPECT_EQ(screen().foreground(), 7);
  EXPECT_EQ(screen().background(), 0) << "monochrome: grey on black whatever back_colour says";
}

}  // namespace
}  // namespace zeft::engine
