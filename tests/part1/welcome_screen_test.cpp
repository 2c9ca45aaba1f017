#include <gtest/gtest.h>

#include <ostream>

#include "engine/layout_note.h"
#include "part1/handlers.h"
#include "part1/hidden_message.h"
#include "platform/code_page.h"
#include "platform/headless/screen_dump.h"
#include "scenario.h"
#include "support/golden.h"

namespace zeft::part1 {
namespace {

using testing::cells_text;
using testing::Scenario;
using testing::trimmed_row;

const std::filesystem::path golden_dir = ZEFT_PART1_GOLDEN_DIR;

// The welcome screen runs before the frame loop: it needs an engine but no data set.
struct Welcome : Scenario {
  explicit Welcome(bool monochrome_adapter = false) : Scenario(monochrome_adapter) {
    engine = std::make_unique<engine::Engine>(hm.machine(), engine::Part::one);
    e().display_mode = 2;  // as read from a learner record that asks for the welcome screen
  }
};

TEST(WelcomeScreen, TitleScreenOnAColourDisplay) {
  Welcome w;
  w.type("y<wait>");
  w.run(show_welcome_screen);
  EXPECT_FALSE(w.script_ran_out);
  EXPECT_EQ(w.e().display_mode, 0);
  EXPECT_EQ(w.e().next_frame, 1);
  EXPECT_EQ(trimmed_row(w.hm.screen(), 1), "                            ДОБРО ПОЖАЛОВАТЬ  В");
  EXPECT_EQ(cells_text(w.hm.screen(), 17, 3, 68),
            "Вы научитесь пользоваться операционной  системой   ДОС и вашим ПК.  ");
  EXPECT_EQ(zeft::testing::compare_with_golden(w.hm.screen(), golden_dir / "title_colour.txt"), "");
}

TEST(WelcomeScreen, MonochromeAdapterSkipsTheQuestion) {
  Welcome w(/*monochrome_adapter=*/true);
  w.type("<wait>");
  w.run(show_welcome_screen);
  EXPECT_FALSE(w.script_ran_out);
  EXPECT_EQ(w.e().display_mode, 1);
  EXPECT_EQ(w.e().next_frame, 1);
  EXPECT_EQ(w.beeps(), 0);
  EXPECT_EQ(zeft::testing::compare_with_golden(w.hm.screen(), golden_dir / "title_monochrome.txt"), "");
}

TEST(WelcomeScreen, BannerHasAShadowAboveAndLeft) {
  Welcome w(true);
  w.type("<wait>");
  w.run(show_welcome_screen);
  const auto& s = w.hm.screen();
  // The top of З: pattern row 0, columns 6-10. Black at row 6 from column 10, white at row 7
  // from column 11; where the white pass leaves a cell blank the black block shows.
  EXPECT_EQ(s.cell(6, 10), (platform::Cell{219, 16}));
  EXPECT_EQ(s.cell(7, 11), (platform::Cell{219, 31}));
  EXPECT_EQ(s.cell(7, 10), (platform::Cell{219, 16}));   // row 1 of the black З, left of the white
  EXPECT_EQ(s.cell(6, 9), (platform::Cell{' ', 0x17}));  // blue background where neither pass drew
  EXPECT_EQ(s.cell(12, 11), (platform::Cell{219, 31}));  // the bottom row of the white З
  EXPECT_FALSE(s.cursor_visible());
}

struct DisplayAnswer {
  const char* script;
  int display_mode;
  int beeps;
};

std::ostream& operator<<(std::ostream& os, const DisplayAnswer& c) { return os << c.script; }

class DisplayTypeQuestion : public ::testing::TestWithParam<DisplayAnswer> {};

TEST_P(DisplayTypeQuestion, SetsTheDisplayModeOrRefuses) {
  const auto& c = GetParam();
  Welcome w;
  w.type(c.script);
  w.type("<wait>");
  w.run(show_welcome_screen);
  EXPECT_FALSE(w.script_ran_out) << c.script;
  EXPECT_EQ(w.e().display_mode, c.display_mode) << c.script;
  EXPECT_EQ(w.beeps(), c.beeps) << c.script;
}

INSTANTIATE_TEST_SUITE_P(Answers, DisplayTypeQuestion,
                         ::testing::Values(DisplayAnswer{"y", 0, 0}, DisplayAnswer{"Y", 0, 0}, DisplayAnswer{"n", 1, 0},
                                           DisplayAnswer{"N", 1, 0}, DisplayAnswer{"qy", 0, 1},
                                           DisplayAnswer{"1<F1><Esc>n", 1, 3}, DisplayAnswer{"<Enter><Space>Y", 0, 2}));

TEST(WelcomeScreen, ACyrillicLetterAtTheQuestionGetsTheNoteOnTheKeyboardLayout) {
  Welcome w;
  w.type("Дqy<wait>");
  w.run(show_welcome_screen);
  ASSERT_EQ(w.at_key.size(), 3u);
  EXPECT_EQ(trimmed_row(w.at_key[1], 25), engine::layout_note_text);
  EXPECT_EQ(trimmed_row(w.at_key[2], 25), "") << "the note goes with the next wrong key";
  EXPECT_EQ(w.beeps(), 2);
  EXPECT_EQ(w.e().display_mode, 0);
}

TEST(WelcomeScreen, QuestionShowsTheKeyAtRowThreeColumnSixtyFour) {
  Welcome w;
  w.type("q<F1>j<Esc>y<wait>");
  w.run(show_welcome_screen);
  ASSERT_EQ(w.at_key.size(), 5u);
  // The screen as each key was taken: the first shows the question, the later ones the key before.
  EXPECT_EQ(trimmed_row(w.at_key[0], 1), "ВАС ПРИВЕТСТВУЕТ  ЗЕФТРОН .");
  EXPECT_EQ(w.at_key[0].attribute_at(1, 1), 10);
  EXPECT_EQ(trimmed_row(w.at_key[0], 2), "");
  EXPECT_EQ(trimmed_row(w.at_key[0], 3), "Напишите Y-Да ,если у вас цветной монитор, иначе   N-Нет   :");
  EXPECT_EQ(w.at_key[0].cursor_row(), 3);
  EXPECT_EQ(w.at_key[0].cursor_col(), 64);
  EXPECT_TRUE(w.at_key[0].cursor_visible());
  EXPECT_EQ(cells_text(w.at_key[1], 3, 64, 1), "q");
  EXPECT_EQ(cells_text(w.at_key[2], 3, 64, 1), "q");  // F1 is not shown
  EXPECT_EQ(cells_text(w.at_key[3], 3, 64, 1), "j");
  EXPECT_EQ(cells_text(w.at_key[4], 3, 64, 1), "j");  // nor is Esc
}

TEST(WelcomeScreen, AKeyEndsTheWaitAtOnce) {
  Welcome w;
  w.type("nk");
  w.run(show_welcome_screen);
  EXPECT_FALSE(w.script_ran_out);
  EXPECT_TRUE(w.hm.keyboard().script_done());
  EXPECT_LT(w.hm.keyboard().polls_used(), 10);
}

TEST(WelcomeScreen, WithoutAKeyTheTitleStaysFourThousandPolls) {
  Welcome w;
  w.type("n<wait>");
  w.run(show_welcome_screen);
  EXPECT_GE(w.hm.keyboard().polls_used(), 4000);
  EXPECT_LT(w.hm.keyboard().polls_used(), 4010);
}

TEST(WelcomeScreen, HiddenMessageWhileCtrlAndBothShiftsAreHeld) {
  Welcome w;
  w.type("n<hold:Ctrl+LShift+RShift>x<release>");
  w.run(show_welcome_screen);
  EXPECT_FALSE(w.script_ran_out);
  ASSERT_EQ(w.at_key.size(), 2u);
  // While held (when "x" was taken) row 25 shows the message in white on blue.
  const std::string message = platform::cp866_to_utf8(hidden_message());
  EXPECT_EQ(trimmed_row(w.at_key[1], 25), message);
  EXPECT_EQ(w.at_key[1].attribute_at(25, 1), 31);
  // Released: row 25 blank over all 80 columns, white on blue; the key pressed meanwhile ended the
  // wait.
  for (int col = 1; col <= 80; ++col) EXPECT_EQ(w.hm.screen().cell(25, col), (platform::Cell{' ', 31})) << col;
  EXPECT_LT(w.hm.keyboard().polls_used(), 100);
}

TEST(WelcomeScreen, NoHiddenMessageUnlessAllThreeKeysAreHeld) {
  for (const char* held : {"<hold:Ctrl+LShift>", "<hold:LShift+RShift>", "<hold:Ctrl+RShift>"}) {
    Welcome w;
    w.type("n");
    w.type(held);
    w.type("x");
    w.run(show_welcome_screen);
    ASSERT_EQ(w.at_key.size(), 2u) << held;
    EXPECT_EQ(trimmed_row(w.at_key[1], 25), "") << held;
  }
}

}  // namespace
}  // namespace zeft::part1
