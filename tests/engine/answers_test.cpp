/*
 * Checks how the engine judges a typed answer and carries out the jump that follows. A test
 * describes its frames, starts the engine and shows one, scripts the keys, then calls ask_answer
 * or one of the take_ functions directly. The outcome is read from next_frame, the screen cells,
 * the tunes and the number of keyboard polls. A jump with lines that leads to another frame pauses
 * for a key and then erases them, while one that stays on its frame leaves them standing; many
 * scripts and expected counts rest on that difference.
 */
#include "engine/answers.h"

#include "engine/key_input.h"
#include "engine/layout_note.h"
#include "engine_fixture.h"

namespace zeft::engine {
namespace {

class Answers : public EngineTest {
 protected:
  // Frame 5 asks "DIR" in a field at row 20, column 30; right leads to 6, wrong stays on 5.
  testing::Frame& dir_frame(int param = 3) {
    auto& f = course.part1(5);
    f.mode = '2';
    f.input_row = 20;
    f.input_col = 30;
    // The length of the expected answer: 3 fits "DIR" exactly, while 5 would take in two blanks
    // after it.
    f.param = param;
    f.answer = "DIR";
    f.text = {{20, 1, "Команда:"}};
    // The number after the lines picks the tune: 1 for right, 2 for wrong, and 0 plays none.
    f.on_right = {6, {{22, 5, 6, "Верно!"}}, 1};
    f.on_wrong = {5, {{22, 5, 4, "Попробуйте ещё раз."}}, 2};
    course.part1(6);
    return f;
  }
  // The tests here finish describing their frames before this call, which starts the engine and
  // then shows frame n.
  Engine& on_frame(int n, int display_mode = 0) {
    Engine& e = start(display_mode);
    show(n);
    return e;
  }
  // What the screen showed when the program took the next key (the key that ends a pause).
  void snapshot_at_each_key() {
    // The screen is copied as each key is taken, so "dir<Enter>x" leaves five copies, and the last
    // shows the feedback before the pause ends and erases it.
    machine.keyboard().on_key_taken([this](const platform::KeyCode&) { snapshots.push_back(screen()); });
  }
  std::vector<platform::TextScreen> snapshots;
};

struct JudgeCase {
  int param;
  const char* script;
  bool right;
};

class Judging : public Answers, public ::testing::WithParamInterface<JudgeCase> {};

TEST_P(Judging, ComparesExactlyWhatTheEditorStored) {
  const auto& c = GetParam();
  dir_frame(c.param);
  Engine& e = on_frame(5);
  type(std::string(c.script) + "<wait>");
  ask_answer(e);
  // The target tells the verdict: right leads on to 6, wrong stays on 5.
  EXPECT_EQ(e.next_frame, c.right ? 6 : 5) << c.script;
  EXPECT_EQ(machine.speaker().tunes(), std::vector<std::string>{c.right ? right_tune : wrong_tune});
}

// Letter case and blanks at either end do not matter, but a blank inside does: "D R" is wrong. F9
// is right even at length 5, where no typed text can match, so it does not go through the
// comparison.
INSTANTIATE_TEST_SUITE_P(Dir, Judging,
                         ::testing::Values(JudgeCase{3, "dir<Enter>", true}, JudgeCase{3, " DIR<Enter>", true},
                                           JudgeCase{3, "DIR  <Enter>", true}, JudgeCase{3, "DI<Enter>", false},
                                           JudgeCase{3, "DIS<Enter>", false}, JudgeCase{3, "D R<Enter>", false},
                                           JudgeCase{3, "<Enter>", false},
                                           // The expected text would end in two blanks: nothing typed matches it.
                                           JudgeCase{5, "DIR<Enter>", false}, JudgeCase{5, "DIR  <Enter>", false},
                                           JudgeCase{5, "<F9>", true}, JudgeCase{3, "di<F9>", true}),
                         [](const ::testing::TestParamInfo<JudgeCase>& p) { return "case" + std::to_string(p.index); });

struct LayoutCase {
  const char* what;
  const char* answer;
  const char* script;
  bool note;
};

class LayoutNote : public Answers, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LayoutNote, SaysOnTheStatusLineWhenCyrillicWasTypedForALatinAnswer) {
  const LayoutCase& c = GetParam();
  dir_frame().answer = c.answer;
  Engine& e = on_frame(5);
  type(c.script);
  ask_answer(e);
  // Each script must be judged wrong, or the check of the status line would say nothing about the
  // note.
  ASSERT_EQ(e.next_frame, 5);
  EXPECT_EQ(row_text(25), c.note ? std::string(layout_note_text) : "") << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Typed, LayoutNote,
    ::testing::Values(LayoutCase{"Cyrillic for a Latin answer", "DIR", "вшк<Enter>", true},
                      LayoutCase{"Cyrillic mixed into Latin", "DIR", "DIк<Enter>", true},
                      LayoutCase{"a Latin typo", "DIR", "DIS<Enter>", false},
                      LayoutCase{"Cyrillic where Cyrillic is expected", "ДА", "НЕТ<Enter>", false}),
    [](const ::testing::TestParamInfo<LayoutCase>& p) { return "case" + std::to_string(p.index); });

TEST_F(Answers, TheLayoutNoteGoesWithTheNextJudgement) {
  dir_frame();
  Engine& e = on_frame(5);
  type("вшк<Enter>");
  ask_answer(e);
  ASSERT_EQ(row_text(25), std::string(layout_note_text));
  // The first answer was wrong and stayed on the frame, so no pause came between; this one is
  // right and needs the x to end its pause.
  type("dir<Enter>x");
  ask_answer(e);
  EXPECT_EQ(row_text(25), "");
  EXPECT_EQ(e.next_frame, 6);
}

TEST_F(Answers, F9WritesTheExpectedAnswerInTheFieldAndTakesOnRight) {
  dir_frame();
  Engine& e = on_frame(5);
  // Foreground 2 on background 0 makes attribute 2, which shows below that F9 writes in the
  // colours now set and not in fixed ones.
  screen().set_colours(2, 0);
  type("x<F9><wait>");
  ask_answer(e);
  EXPECT_EQ(text_at(20, 30, 3), "DIR");
  EXPECT_EQ(attr(20, 30), 2);
  EXPECT_EQ(e.next_frame, 6);
}

TEST_F(Answers, EscWhileTypingJudgesNothing) {
  dir_frame();
  Engine& e = on_frame(5);
  type("di<Esc>");
  ask_answer(e);
  // Neither jump of the frame names 4: Esc sets this target itself, without a tune or a message.
  EXPECT_EQ(e.next_frame, 4);
  EXPECT_TRUE(machine.speaker().events().empty());
  EXPECT_EQ(row_text(22), "");
}

TEST_F(Answers, AWrongAnswerThatStaysKeepsItsMessageUntilTheNextJudgement) {
  dir_frame();
  // Moved from row 22 to 23, so that an empty row 22 later proves the old message was erased and
  // not just written over.
  course.part1(5).on_right.lines = {{23, 5, 6, "Верно!"}};
  Engine& e = on_frame(5);
  snapshot_at_each_key();
  type("dis<Enter>");
  ask_answer(e);
  EXPECT_EQ(e.next_frame, 5);
  EXPECT_EQ(text_at(22, 5, 19), "Попробуйте ещё раз.");
  EXPECT_EQ(machine.keyboard().polls_used(), 5) << "no pause: the flush's poll and the four keys";

  snapshots.clear();
  type("dir<Enter>x");
  ask_answer(e);
  // Four keys of the answer and the x that ends the pause.
  ASSERT_EQ(snapshots.size(), 5u);
  const platform::TextScreen& during_pause = snapshots.back();
  // The platform's row_text returns all 80 columns, while the fixture's own drops the blanks at
  // the end, hence the different expected values here.
  EXPECT_EQ(platform::row_text(during_pause, 22), std::string(80, ' ')) << "the old message is gone";
  EXPECT_EQ(cells(during_pause, 23, 5, 6), "Верно!");
  EXPECT_EQ(row_text(23), "") << "blanked after the pause";
}

TEST_F(Answers, OnRightToAnotherFrameShowsItsLinesPlaysItsTunePausesAndErases) {
  dir_frame();
  course.part1(5).on_right = {6, {{10, 5, 6, "Верно!"}, {11, 7, 2, "Идём дальше."}}, 1};
  Engine& e = on_frame(5);
  snapshot_at_each_key();
  type("dir<Enter>x");
  ask_answer(e);
  ASSERT_EQ(snapshots.size(), 5u);
  const auto& shown = snapshots.back();
  EXPECT_EQ(cells(shown, 10, 5, 6), "Верно!");
  EXPECT_EQ(shown.attribute_at(10, 5), 14) << "colour 6 shows yellow";
  EXPECT_EQ(cells(shown, 11, 7, 12), "Идём дальше.");
  EXPECT_EQ(shown.attribute_at(11, 7), 2);
  EXPECT_EQ(machine.speaker().tunes(), std::vector<std::string>{"O3L16CL2F"});
  EXPECT_EQ(row_text(10), "");
  EXPECT_EQ(row_text(11), "");
  EXPECT_EQ(e.next_frame, 6);
  // The colours of the message lines must not leak into what is written next.
  EXPECT_EQ(screen().foreground(), 7);
}

TEST_F(Answers, EscDuringThePauseEndsItAndWins) {
  dir_frame();
  Engine& e = on_frame(5);
  // The answer is right, so without the Esc the jump would lead to 6.
  type("dir<Enter><Esc>");
  ask_answer(e);
  EXPECT_EQ(e.next_frame, 4) << "not the descriptor's target";
  EXPECT_EQ(e.quit_flag, 1);
  EXPECT_EQ(row_text(22), "");
}

TEST_F(Answers, ALineIsClearedTo80AboveRow23AndTo79Below) {
  // The jump stays on the frame: no pause, the lines stay to be looked at.
  course.part1(2).on_right = {2, {{10, 5, 7, "ten"}, {24, 5, 7, "twenty-four"}, {12, 1, 7, std::string(79, 'a')}}, 0};
  Engine& e = on_frame(2);
  // Filling the screen first makes visible which cells a line clears and which it leaves.
  fill_screen('x');
  take_on_right(e);
  EXPECT_EQ(row_text(10), "xxxxten");
  // The eleven letters take columns 5 to 15, blanks follow from 16 to 79, which is 64 of them, and
  // the x in column 80 survives.
  EXPECT_EQ(row_text(24), "xxxxtwenty-four" + std::string(64, ' ') + "x");
  EXPECT_EQ(row_text(12), std::string(78, 'a')) << "a line at column 1 shows 78 characters";
  // The places are kept by line number counted from 1, so index 2 is the line on row 24.
  EXPECT_EQ(e.line_row[2], 24);
  EXPECT_EQ(e.line_col[2], 5);
  EXPECT_EQ(e.row, 12) << "the place of the last line";
  EXPECT_EQ(e.col, 1);
  EXPECT_TRUE(screen().cursor_visible());
}

struct ColourCase {
  const char* what;
  int display_mode;
  std::vector<int> msg_colours;
  std::vector<int> attributes;
};

class LineColours : public Answers, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(LineColours, FollowTheTable) {
  const auto& c = GetParam();
  auto& f = course.part1(2);
  f.back = 1;
  for (std::size_t i = 0; i < c.msg_colours.size(); ++i) {
    // Line i goes to row i + 2, column 3, the same place where its attribute is read back below.
    f.on_right.lines.push_back({static_cast<int>(i) + 2, 3, c.msg_colours[i], "line"});
  }
  // Staying on the same frame avoids the pause and the erasing, so the colours can still be read
  // afterwards.
  f.on_right.target = 2;
  Engine& e = on_frame(2, c.display_mode);
  take_on_right(e);
  for (std::size_t i = 0; i < c.attributes.size(); ++i) {
    EXPECT_EQ(attr(static_cast<int>(i) + 2, 3), c.attributes[i]) << c.what << ", line " << i + 1;
  }
}

// The first 9 has no line before it and keeps the frame's 7, giving 0x17. Then 4 gives 0x1C, and 0
// gives 0x94: blinking (0x80), blue background (0x10) and foreground 4. In monochrome the blue
// background is gone, 0 blinks as 0x87 and 8 is bright as 0x0F.
INSTANTIATE_TEST_SUITE_P(
    Tables, LineColours,
    ::testing::Values(
        // Colour: only the foreground changes, on the frame's blue; 9 and 11 keep the one before.
        ColourCase{"colour", 0, {9, 4, 9, 0, 10, 6, 8, 11, 1}, {0x17, 0x1C, 0x1C, 0x94, 0x10, 0x1E, 0x1B, 0x1B, 0x11}},
        ColourCase{"colour, the same numbers", 0, {2, 3, 5, 7}, {0x12, 0x13, 0x15, 0x17}},
        ColourCase{"monochrome", 1, {0, 8, 4, 9}, {0x87, 0x0F, 0x07, 0x07}}),
    [](const ::testing::TestParamInfo<ColourCase>& p) { return "case" + std::to_string(p.index); });

TEST_F(Answers, MessageLimits) {
  auto& f = course.part1(2);
  f.on_right.target = 2;
  for (int i = 1; i <= 12; ++i) f.on_right.lines.push_back({i, 1, 7, "line " + std::to_string(i)});
  f.on_wrong.target = 2;
  // A line with row 0 closes the list, so even a good line after it is not shown.
  f.on_wrong.lines = {{3, 1, 7, "shown"}, {0, 5, 7, "row 0 ends it"}, {5, 1, 7, "not shown"}};
  // A row or column off the screen drops just that line, unlike row 0: the third one still
  // appears.
  course.part1(3).choices = {{3, {{30, 1, 7, "off the screen"}, {4, 81, 7, "off too"}, {6, 2, 7, "shown"}}, 2}};
  Engine& e = on_frame(2);
  take_on_right(e);
  EXPECT_EQ(row_text(9), "line 9");
  EXPECT_EQ(row_text(10), "") << "at most nine lines";

  take_on_wrong(e);
  EXPECT_EQ(row_text(1), "") << "the earlier lines were erased first";
  EXPECT_EQ(row_text(3), "shown");
  EXPECT_EQ(row_text(5), "");
  // Neither jump names a tune, so both are silent although they show lines.
  EXPECT_EQ(machine.speaker().tunes(), std::vector<std::string>{});

  show(3);
  take_choice(e, 1);
  EXPECT_EQ(row_text(6), " shown");
  EXPECT_EQ(row_text(4), "");
  EXPECT_EQ(machine.speaker().tunes(), std::vector<std::string>{"O1L16CO0L2C"});
}

TEST_F(Answers, AJumpWithoutLinesOnlyMovesOn) {
  auto& f = course.part1(2);
  // Tune 1 is named on purpose: without lines it must still not sound.
  f.on_right = {9, {}, 1};
  Engine& e = on_frame(2);
  take_on_right(e);
  EXPECT_EQ(e.next_frame, 9);
  EXPECT_TRUE(machine.speaker().events().empty()) << "no lines: no tune";
  EXPECT_EQ(machine.keyboard().polls_used(), 0) << "and no pause";
}

TEST_F(Answers, AnExpectedAnswerLongerThanTheRecordCountsItsFortyCharacters) {
  auto& f = course.part1(2);
  f.mode = '2';
  f.input_row = 5;
  f.input_col = 1;
  // Five more than the 40 characters the answer holds. If the length were not cut to 40, the
  // expected text would end in blanks and no typed answer could match.
  f.param = 45;
  f.answer = std::string(40, 'A');
  f.on_right = {3, {}, 0};
  f.on_wrong = {4, {}, 0};
  Engine& e = on_frame(2);
  type(std::string(41, 'a') + "<Enter>");
  ask_answer(e);
  EXPECT_EQ(text_at(5, 1, 41), std::string(40, 'a') + " ") << "the field took forty";
  EXPECT_EQ(machine.speaker().beeps(), 1) << "and refused the forty-first";
  EXPECT_EQ(e.next_frame, 3);
}

TEST_F(Answers, ANegativeAnswerLengthIsAnEmptyAnswer) {
  auto& f = course.part1(2);
  f.mode = '2';
  // A negative length counts as zero, so the text "DIR" is ignored and a bare Enter is right.
  f.param = -3;
  f.answer = "DIR";
  f.on_right = {3, {}, 0};
  f.on_wrong = {4, {}, 0};
  Engine& e = on_frame(2);
  type("<Enter>");
  ask_answer(e);
  EXPECT_EQ(e.next_frame, 3);
}

TEST_F(Answers, TakeKeyChoiceTakesTheChoiceOfTheDigit) {
  auto& f = course.part1(2);
  f.choices = {{11, {}, 0}, {12, {}, 0}, {13, {}, 0}};
  Engine& e = on_frame(2);
  // The key is set directly on the engine, without the keyboard. Choices count from 1, so "3"
  // takes the last entry, 13.
  e.key = "3";
  take_key_choice(e);
  EXPECT_EQ(e.next_frame, 13) << "choice 3";
}

}  // namespace
}  // namespace zeft::engine
