/*
 * These tests play scripted keys into ask_name, the handler of the frame where learners give their
 * name, and check the screen and the engine state it leaves. Each test writes a learner record
 * with start(), queues keys with type() and then calls run(). A typed name equal to the stored one
 * leads to the question whether to resume, and the answer picks the saved frame or frame 2; other
 * names get a greeting and go on to frame 2.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "engine/layout_note.h"
#include "part1/handlers.h"
#include "platform/code_page.h"
#include "scenario.h"

namespace zeft::part1 {
namespace {

using platform::to_cp866;
using testing::cells_text;
using testing::trimmed_row;

// The trailing blank counts where whole cells are compared: "Хэлло " (6), the anonymous name with
// its blanks (13) and this text (23) fill the 42 cells read from column 9.
constexpr const char* greeting_end = "! Мне очень  приятно ! ";
// Exactly 68 cells with the trailing blanks: written from column 8 it ends in column 75, and the
// answer is echoed in column 76.
constexpr const char* question = "Хотите продолжить предыдущий сеанс работы ?         (Y-Да,N-Нет)?   ";

// The name frame is frame 1 of the part-1 data set (20 frames); the part-2 data set has 35.
struct NameFrame : testing::Scenario {
  NameFrame() {
    course.part1(20);
    auto& f = course.part1(1);
    f.type = 2;
    f.mode = '2';
    f.input_row = 12;
    f.input_col = 20;
    // Saved frames above 500 mean part 2, counted from 500: 535 is its last frame, 35, and 536
    // lies past the end. In part 1 the last is 20.
    course.part2(35);
  }
  // The record has to be on disk before the frame is shown and the handler runs.
  void start(int saved_frame, std::string_view stored_name) {
    course.write_learner(saved_frame, 2, stored_name);
    show(1);
  }
  // Reads the final screen, so it holds only as long as nothing clears row 20 after the answer.
  bool asked_to_resume() { return trimmed_row(hm.screen(), 20).find("Я Вас помню") != std::string::npos; }
};

TEST(AskName, EmptyNameGreetsTheAnonymousLearner) {
  NameFrame t;
  t.start(530, "IVAN");
  t.type("<Enter>");
  t.run(ask_name);
  EXPECT_EQ(cells_text(t.hm.screen(), 22, 9, 42), std::string("Хэлло   ИНКОГНИТО  ") + greeting_end);
  EXPECT_EQ(t.e().learner_name, to_cp866("  ИНКОГНИТО  "));
  EXPECT_EQ(t.e().next_frame, 2);
}

TEST(AskName, F9AfterANameGivesTheAnonymousNameAllTheSame) {
  NameFrame t;
  t.start(530, "IVAN");
  // The typed text is discarded, so although "ivan" matches the stored IVAN no question follows.
  t.type("ivan<F9>");
  t.run(ask_name);
  EXPECT_EQ(t.e().learner_name, to_cp866("  ИНКОГНИТО  "));
  EXPECT_FALSE(t.asked_to_resume());
  EXPECT_EQ(cells_text(t.hm.screen(), 22, 9, 6), "Хэлло ");
  EXPECT_EQ(t.e().next_frame, 2);
}

TEST(AskName, NewLearnerIsGreetedOnRowTwentyTwoFromColumnNine) {
  NameFrame t;
  // The stored name differs from the typed one, which makes this learner a new one.
  t.start(530, "PETR");
  t.type("ivan<Enter>");
  t.run(ask_name);
  EXPECT_EQ(trimmed_row(t.hm.screen(), 22), std::string("        Хэлло IVAN") + "! Мне очень  приятно !");
  EXPECT_EQ(t.e().learner_name, "IVAN");
  EXPECT_EQ(t.e().next_frame, 2);
  EXPECT_FALSE(t.asked_to_resume());
  // The name reaches the disk only with the next leave frame or hand-over.
  EXPECT_EQ(testing::read_learner(t.dir.path()).name, to_cp866("PETR") + std::string(26, ' '));
}

struct Recognition {
  const char* stored;
  const char* typed;
  bool recognised;
};

// Lets a failing case be printed by its names instead of as raw bytes.
std::ostream& operator<<(std::ostream& os, const Recognition& c) { return os << c.stored << " / " << c.typed; }

class RecognisesAReturningLearner : public ::testing::TestWithParam<Recognition> {};

TEST_P(RecognisesAReturningLearner, ByTheNameExactly) {
  const auto& c = GetParam();
  NameFrame t;
  t.start(530, c.stored);
  t.type(c.typed);
  // Answers the question if it comes. Since "n" also leads to frame 2, the next frame is the same
  // for both outcomes and only the screen tells them apart.
  t.type("n");
  t.run(ask_name);
  EXPECT_EQ(t.asked_to_resume(), c.recognised) << c.stored << " / " << c.typed;
  // Row 22 has to be empty exactly when the learner was recognised.
  EXPECT_EQ(trimmed_row(t.hm.screen(), 22).empty(), c.recognised) << "a recognised learner gets no greeting";
  EXPECT_EQ(t.e().next_frame, 2);
}

// Latin letters match in either case, Cyrillic ones only as stored. Blanks around the typed name
// are ignored, but those inside count, and a mere beginning of a name is no match. The anonymous
// name is not recognised even when it is the one stored. The last case fills all 30 characters of
// the stored name.
INSTANTIATE_TEST_SUITE_P(
    Names, RecognisesAReturningLearner,
    ::testing::Values(Recognition{"IVAN", "ivan<Enter>", true}, Recognition{"IVAN", "IvAn<Enter>", true},
                      Recognition{"IVAN", "  ivan   <Enter>", true}, Recognition{"IVAN", "ivanov<Enter>", false},
                      Recognition{"IVANOV", "ivan<Enter>", false},
                      Recognition{"IVAN PETROV", "ivan petrov<Enter>", true},
                      Recognition{"IVAN PETROV", "ivan  petrov<Enter>", false},
                      Recognition{"Иван", "Иван<Enter>", true}, Recognition{"Иван", "ИВАН<Enter>", false},
                      Recognition{"  ИНКОГНИТО  ", "<Enter>", false},
                      Recognition{"  ИНКОГНИТО  ", "ИНКОГНИТО<Enter>", false}, Recognition{"", "<Enter>", false},
                      Recognition{"ABCDEFGHIJKLMNOPQRSTUVWXYZABCD", "abcdefghijklmnopqrstuvwxyzabcd<Enter>", true}));

TEST(AskName, RecognisedLearnerSeesTheQuestionAndTheEchoedAnswer) {
  NameFrame t;
  t.start(530, "IVAN");
  t.type("ivan<Enter>y");
  t.run(ask_name);
  const auto& s = t.hm.screen();
  EXPECT_EQ(cells_text(s, 20, 8, 24), "    Я Вас помню     IVAN");
  // Column 12 holds the first letter of the phrase, after four blanks from column 8. The mask
  // keeps the low four bits of the attribute, the foreground colour.
  EXPECT_EQ(s.attribute_at(20, 12) & 15, 7);
  EXPECT_EQ(cells_text(s, 21, 8, 68), question);
  EXPECT_EQ(cells_text(s, 21, 76, 1), "y");
  EXPECT_EQ(trimmed_row(s, 22), "");
  EXPECT_EQ(t.e().next_frame, 530);
}

struct ResumeCase {
  int saved_frame;
  const char* answer;
  int next_frame;
};

std::ostream& operator<<(std::ostream& os, const ResumeCase& c) {
  return os << "saved " << c.saved_frame << ", " << c.answer;
}

class ResumeQuestion : public ::testing::TestWithParam<ResumeCase> {};

// The question is asked even if the saved frame cannot be resumed; only the choice of the next
// frame depends on it. The saved frame itself stays as it was, also after a "no".
TEST_P(ResumeQuestion, LeadsToTheSavedFrameOrANewStart) {
  const auto& c = GetParam();
  NameFrame t;
  t.start(c.saved_frame, "IVAN");
  t.type("ivan<Enter>");
  t.type(c.answer);
  t.run(ask_name);
  EXPECT_TRUE(t.asked_to_resume());
  EXPECT_EQ(t.e().next_frame, c.next_frame) << "saved " << c.saved_frame << ", answer " << c.answer;
  EXPECT_EQ(t.e().saved_frame, c.saved_frame);
}

// The cases sit on both sides of each limit: 20 and 21 for part 1, 500 and 501 where part 2
// begins, 535 and 536 where it ends.
INSTANTIATE_TEST_SUITE_P(Answers, ResumeQuestion,
                         ::testing::Values(ResumeCase{530, "y", 530}, ResumeCase{530, "Y", 530},
                                           ResumeCase{530, "n", 2}, ResumeCase{530, "N", 2}, ResumeCase{12, "y", 12},
                                           ResumeCase{20, "y", 20}, ResumeCase{535, "y", 535},
                                           ResumeCase{501, "y", 501},
                                           // no place to resume: a record that never met a leave frame, or frames past
                                           // the end of their frame file, go on as a new start
                                           ResumeCase{0, "y", 2}, ResumeCase{-3, "y", 2}, ResumeCase{21, "y", 2},
                                           ResumeCase{500, "y", 2}, ResumeCase{536, "y", 2}, ResumeCase{1001, "y", 2}));

TEST(AskName, EscAndOtherKeysAtTheResumeQuestionAreRefused) {
  NameFrame t;
  t.start(530, "IVAN");
  t.type("ivan<Enter><Esc><F7>xy");
  t.run(ask_name);
  // One beep each for Esc, F7 and "x"; "y" is accepted silently.
  EXPECT_EQ(t.beeps(), 3);
  EXPECT_EQ(trimmed_row(t.hm.screen(), 24), "Отвечайте Y-Да,N-Нет");
  EXPECT_EQ(t.e().next_frame, 530);  // the hot keys did not run
  EXPECT_EQ(t.e().quit_flag, 0);
  // As "y" was taken, the question stood again with the refused "x" echoed after it; Esc and F7
  // were not echoed.
  ASSERT_GE(t.at_key.size(), 4u);
  // The last entry is the screen as "y" was taken, so the one before it belongs to "x".
  const auto& before_x = t.at_key[t.at_key.size() - 2];
  EXPECT_EQ(cells_text(before_x, 21, 76, 1), " ");
  EXPECT_EQ(cells_text(t.at_key.back(), 21, 76, 1), "x");
}

TEST(AskName, ACyrillicLetterAtTheResumeQuestionGetsTheNoteOnTheKeyboardLayout) {
  NameFrame t;
  t.start(530, "IVAN");
  t.type("ivan<Enter>Дy");
  t.run(ask_name);
  ASSERT_GE(t.at_key.size(), 2u);
  // The screen as "y" was taken, which still shows what the refused Cyrillic letter brought up.
  const auto& after_cyrillic = t.at_key.back();
  EXPECT_EQ(trimmed_row(after_cyrillic, 24), "Отвечайте Y-Да,N-Нет");
  EXPECT_EQ(trimmed_row(after_cyrillic, 25), engine::layout_note_text);
  EXPECT_EQ(t.beeps(), 1);
  EXPECT_EQ(t.e().next_frame, 530);
  EXPECT_EQ(trimmed_row(t.hm.screen(), 25), "") << "the note goes once the answer is taken";
}

TEST(AskName, KeysTypedBeforeTheQuestionAreDropped) {
  NameFrame t;
  t.start(530, "IVAN");
  // Had the early "n" survived, it would have answered the question and led to frame 2; reaching
  // 530 shows that "y" was the answer.
  t.type("ivan<Enter><ahead>n</ahead>y");
  t.run(ask_name);
  EXPECT_EQ(t.e().next_frame, 530);
}

TEST(AskName, FirstEscOrF7KeepsTheFieldGoingAndASecondEndsIt) {
  {
    NameFrame t;
    t.start(530, "PETR");
    // The letters before and after the single Esc join into one name, so Esc neither clears nor
    // ends the field.
    t.type("iv<Esc>an<Enter>");
    t.run(ask_name);
    EXPECT_EQ(t.e().learner_name, "IVAN");
    EXPECT_EQ(t.e().next_frame, 2);
    EXPECT_FALSE(t.script_ran_out);
  }
  {
    NameFrame t;
    t.start(530, "PETR");
    // F7 and Esc share one count: one of each ends the field, and the text typed so far becomes
    // the name.
    t.type("iv<F7>a<Esc>");
    t.run(ask_name);
    EXPECT_EQ(t.e().learner_name, "IVA");
    EXPECT_EQ(cells_text(t.hm.screen(), 22, 9, 9), "Хэлло IVA");
    EXPECT_EQ(t.e().next_frame, 2);
  }
  {
    // Two Esc with the field still empty: the anonymous name.
    NameFrame t;
    t.start(530, "PETR");
    t.type("<Esc><Esc>");
    t.run(ask_name);
    EXPECT_EQ(t.e().learner_name, to_cp866("  ИНКОГНИТО  "));
    EXPECT_EQ(t.e().next_frame, 2);
  }
}

TEST(AskName, RecordIsReadAgainAtTheNameFrame) {
  NameFrame t;
  // Leaves a record that could be neither recognised nor resumed, so the results below can only
  // come from the one written after it.
  t.start(0, "PETR");
  // Another run of the course wrote the record meanwhile.
  t.course.write_learner(512, 2, "IVAN");
  t.type("ivan<Enter>y");
  t.run(ask_name);
  EXPECT_TRUE(t.asked_to_resume());
  EXPECT_EQ(t.e().saved_frame, 512);
  EXPECT_EQ(t.e().next_frame, 512);
  EXPECT_EQ(t.e().display_mode, 0);  // the display mode of this run stays
}

}  // namespace
}  // namespace zeft::part1
