// The drill steps as the learner meets them: wrong keys refused with their prompts, F9 as the right
// answer in every step, Esc and F7 in the middle of a step, keys typed ahead.
#include <gtest/gtest.h>

#include "drill_harness.h"
#include "engine/drill_steps.h"
#include "platform/key_code.h"

namespace zeft::part2::testing {
namespace {

// One refusal: `before` brings the drill to the step, `wrong` is refused there, and `right`
// finishes the drill. Each row serves two tests, one that stops at the wrong key and one that goes
// on to the end.
struct WrongKeyCase {
  const char* name;
  int frame;
  const char* before;  // right keys that reach the step
  const char* wrong;
  const char* prompt;  // the status line after the wrong key, without trailing blanks
  // Counted from the making of the rig. Zero marks a prompt that comes without a sound, as for the
  // keypad point at a Del step or a wrong key at the first step of the Esc drill.
  int beeps;
  // The qwerty line starts at column 10, so after "qw" its step waits at column 12.
  int row, col;       // where the step waits again
  const char* right;  // keys that finish the drill after the wrong key
  int next;
};

// Several rows use a character whose code equals the number of the expected key: 59 is both F1 and
// ';', 63 both F5 and '?', 114 both Ctrl+PrtSc and 'r'. A step that compared the numbers without
// asking whether the key is an extended one would accept them.
const WrongKeyCase wrong_key_cases[] = {
    {"typing: a Cyrillic letter where a Latin one is expected", frame::qwerty, "", "я",
     "Включена русская раскладка: переключите её на латинскую (обычно Alt+Shift).", 1, 5, 10, "qwertyuiop<F5>",
     frame::quest_q},
    {"typing: a Cyrillic letter where a comma is expected", frame::qwerty, "qw", "б",
     "Включена русская раскладка: переключите её на латинскую (обычно Alt+Shift).", 1, 5, 12, "ertyuiop<F5>",
     frame::quest_q},
    {"typing: an extended key", frame::qwerty, "qw", "<F1>", "Напечатайте   E", 1, 5, 12, "ertyuiop<F5>",
     frame::quest_q},
    {"typing: Enter expected", frame::end_259, "", "x", "Нажмите      ENTER <─┘", 1, 11, 13, "<Enter>", frame::cue},
    {"typing: a letter where Enter is expected", frame::quest_st, "s<F1>", "q", "Нажмите      ENTER <─┘", 1, 7, 15,
     "<Enter>", frame::ins_drill},
    {"F1 step: the character ';' of code 59", frame::quest_q, "", ";",
     "Нажмите   клавишу F1. Появится следующий символ.", 1, 7, 10, "<F1>", frame::quest_ue},
    {"F5 step: the character '?' of code 63", frame::qwerty, "qwertyuiop", "?", "Нажмите   клавишу F5. Появится    @ .",
     1, 5, 20, "<F5>", frame::quest_q},
    {"named-key step: another function key", frame::end_mistake, "", "<F1>", "Нажмите клавишу  F3 .", 1, 19, 11,
     "<F3><Enter>", frame::struggling},
    {"named-key step: the letter r of code 114", frame::ctrl_prtsc, "", "r",
     "Нажмите клавишу  Ctrl вместе с PrtSc              .", 1, 13, 1, "<Ctrl+PrtSc>", frame::last},
    {"Ins step: keypad 0 with Num Lock on", frame::ins_omp, "", "<KP0>",
     "Получился 0: Num Lock включён. Нажмите его и Ins.", 1, 15, 11, "<Ins>omp<Ins>", frame::recall_u},
    {"Ins step: another key", frame::ins_omp, "<Ins>omp", "<Del>", "      Нажмите    Ins .", 1, 15, 14, "<Ins>",
     frame::recall_u},
    {"Del step: keypad point with Num Lock on", frame::del_1, "", "<KP.>",
     "Num Lock   включен! Нажмите его опять и затем Del.", 0, 11, 10, "<Del>", frame::recall_2},
    {"Del step: another key", frame::del_del_5, "", "<Ins>", "Нажмите клавишу  Del .", 1, 11, 11, "<Del><Del><F1>",
     frame::del3_9},
    {"Ins drill: another key", frame::ins_drill, "", "x", "      Нажмите    Ins .", 1, 8, 10, "<Ins>", frame::digits},
    {"Esc drill: another key at its first step", frame::esc_line, "", "<Enter>",
     "Нажмите клавишу Esc, чтобы отказаться от строки.", 0, esc_row, esc_col, "<Esc><F3><Enter>", frame::ctrl_prtsc},
};

// A false result alone does not prove the refusal, since a drill that had moved on to its next
// step would wait for a key too. The prompt, the cursor and the cell together pin it to the same
// step. A new rig for each row keeps beeps and prompts of one case out of the next.
TEST(DrillSteps, RefuseAWrongKeyWithTheStepsPromptAndAskAgainInPlace) {
  for (const WrongKeyCase& c : wrong_key_cases) {
    SCOPED_TRACE(c.name);
    DrillRig rig;
    // Read from the screen as set up, before run draws the frame, so the comparison below holds
    // only if the frame and the keys before the wrong one leave this cell as it was.
    const std::string before_wrong = rig.text_at(c.row, c.col, 1);
    EXPECT_FALSE(rig.run(c.frame, std::string(c.before) + c.wrong)) << "the step goes on waiting";
    EXPECT_EQ(rig.status_line(), c.prompt);
    EXPECT_EQ(rig.beeps(), c.beeps);
    EXPECT_EQ(rig.screen().cursor_row(), c.row);
    EXPECT_EQ(rig.screen().cursor_col(), c.col);
    EXPECT_TRUE(rig.screen().cursor_visible());
    EXPECT_EQ(rig.text_at(c.row, c.col, 1), before_wrong) << "nothing is echoed";
    // run sets next_frame to this frame before the drill starts, so the same value afterwards
    // means that the refused key led nowhere.
    EXPECT_EQ(rig.engine().next_frame, c.frame);
  }
}

// Here the whole script is typed at once. For the keypad 0 row that is KP0, Ins, "omp", Ins: the
// first Ins has to clear the Num Lock prompt, and the drill ends with next_frame at recall_u.
TEST(DrillSteps, ARightKeyAfterAWrongOneClearsThePromptAndTheDrillGoesOn) {
  for (const WrongKeyCase& c : wrong_key_cases) {
    SCOPED_TRACE(c.name);
    DrillRig rig;
    EXPECT_TRUE(rig.run(c.frame, std::string(c.before) + c.wrong + c.right));
    EXPECT_EQ(rig.status_line(), "");
    EXPECT_EQ(rig.engine().next_frame, c.next);
  }
}

// A drill answered with F9 at one or more of its steps. One F9 completes a whole step, however
// many characters it has left, so "qwe" and a single F9 finish the ten letters and F5 is still to
// come.
struct SkipCase {
  const char* name;
  int frame;
  const char* keys;
  int row, col;
  // Each text ends in a blank, so the check also sees a character drawn past the answer.
  const char* drawn;  // at (row, col) when the drill is done
  int next;
};

// F9 counts as the right key in every kind of step.
const SkipCase skip_cases[] = {
    {"typing step from its first character", frame::qwerty, "<F9><F5>", 5, 10, "QWERTYUIOP@ ", frame::quest_q},
    {"typing step in its middle", frame::qwerty, "qwe<F9><F5>", 5, 10, "QWERTYUIOP@ ", frame::quest_q},
    {"F5 step", frame::qwerty, "qwertyuiop<F9>", 5, 10, "QWERTYUIOP@ ", frame::quest_q},
    {"F1 step", frame::quest_q, "<F9>", 7, 10, "Q ", frame::quest_ue},
    {"typing step, then F1 step", frame::quest_ue, "<F9><F9>", 7, 11, "UE ", frame::quest_st},
    {"typing step of Enter alone", frame::end_259, "<F9>", 11, 13, " ", frame::cue},
    {"named-key step and Enter", frame::end_mistake, "<F9><F9>", 19, 11, "ISTAKE ", frame::struggling},
    {"named-key step that draws nothing", frame::ctrl_prtsc, "<F9>", 13, 1, " ", frame::last},
    {"Ins steps around a typing step", frame::ins_omp, "<F9>omp<F9>", 15, 11, "OMP ", frame::recall_u},
    {"Del step", frame::del_1, "<F9>", 11, 10, " ", frame::recall_2},
    {"three Del steps and an F1 step", frame::del3_9, "<F9><F9><F9><F9>", 11, 12, "9 ", frame::end_259},
    {"F2 and a typed character", frame::f2_str, "<F9><F9>", 23, 10, "STR ", frame::f4_i},
    {"Esc drill, every step", frame::esc_line, "<F9><F9><F9>", esc_row + 1, 9, "THIS LINE IS A LITTLE MESSSED UP ",
     frame::ctrl_prtsc},
};

// DOS takes Ctrl+P as Ctrl+PrtSc, and the lesson says so: where the system keeps PrtSc, Ctrl+P
// answers the drill.
TEST(DrillSteps, CtrlPAnswersTheCtrlPrtScDrill) {
  DrillRig rig;
  EXPECT_TRUE(rig.run(frame::ctrl_prtsc, "<Ctrl+P>"));
  EXPECT_EQ(rig.beeps(), 0);
  EXPECT_EQ(rig.engine().next_frame, frame::last);
}

TEST(DrillSteps, SkipRequestCompletesEveryKindOfStep) {
  for (const SkipCase& c : skip_cases) {
    SCOPED_TRACE(c.name);
    DrillRig rig;
    EXPECT_TRUE(rig.run(c.frame, c.keys));
    const std::string drawn = c.drawn;
    // The size in bytes can serve as a number of cells because the expected texts are plain ASCII.
    EXPECT_EQ(rig.text_at(c.row, c.col, static_cast<int>(drawn.size())), drawn);
    EXPECT_EQ(rig.engine().next_frame, c.next);
    EXPECT_EQ(rig.beeps(), 0);
  }
}

// The letters q and w are taken, x raises the prompt for E, and F9 fills in ERTYUIOP. A right key
// typed after a wrong one clears the prompt; F9 in a typing step leaves it standing.
TEST(DrillSteps, SkipRequestInATypingStepLeavesAnEarlierPrompt) {
  DrillRig rig;
  EXPECT_FALSE(rig.run(frame::qwerty, "qwx<F9>"));  // the F5 step waits
  EXPECT_EQ(rig.text_at(5, 10, 11), "QWERTYUIOP ");
  EXPECT_EQ(rig.status_line(), "Напечатайте   E");
  // Ten letters from column 10 put the F5 step at column 20, the same place as after typing them
  // by hand.
  EXPECT_EQ(rig.screen().cursor_col(), 20) << "col moved past the whole text";
}

struct InterruptCase {
  const char* name;
  int frame;
  const char* keys;
  int row, col;
  // The blank at the end shows that nothing more was drawn once Esc or F7 was taken.
  const char* left_on_screen;
  int next;
};

// The Esc rows expect frame 504, which lies beyond the course's last frame, 106; the F7 rows
// expect the topic frame, 78, inside the course.
const InterruptCase interrupt_cases[] = {
    {"Esc in the middle of a typing step", frame::qwerty, "qwe<Esc>", 5, 10, "QWE ", 504},
    {"F7 in the middle of a typing step", frame::qwerty, "qwe<F7>", 5, 10, "QWE ", frame::topic},
    {"Esc at the F5 step", frame::qwerty, "qwertyuiop<Esc>", 5, 10, "QWERTYUIOP ", 504},
    {"Esc at an F1 step after a typing step", frame::quest_st, "s<Esc>", 7, 13, "S ", 504},
    {"F7 at the Enter after an F1 step", frame::quest_st, "s<F1><F7>", 7, 13, "ST ", frame::topic},
    {"Esc at an Ins step", frame::ins_omp, "<Ins>om<Esc>", 15, 11, "OM ", 504},
    {"F7 at the second Del step", frame::del_del_5, "<Del><F7>", 11, 11, " ", frame::topic},
    {"Esc at the named-key step", frame::end_mistake, "<Esc>", 19, 11, " ", 504},
};

// An interrupted drill returns like a finished one, so run gives true and next_frame tells the two
// apart.
TEST(DrillSteps, EscOrF7EndsTheDrillAndLeavesWhatWasDrawn) {
  for (const InterruptCase& c : interrupt_cases) {
    SCOPED_TRACE(c.name);
    DrillRig rig;
    EXPECT_TRUE(rig.run(c.frame, c.keys));
    const std::string left = c.left_on_screen;
    EXPECT_EQ(rig.text_at(c.row, c.col, static_cast<int>(left.size())), left);
    EXPECT_EQ(rig.engine().next_frame, c.next);
    EXPECT_EQ(rig.beeps(), 0);
  }
}

// All the keys are there before the drill asks for them. None may be dropped or reordered between
// the typing step and the F5 step, or the drill would go on waiting and run would give false.
TEST(DrillSteps, TakeKeysTypedAheadInOrder) {
  DrillRig rig;
  EXPECT_TRUE(rig.run(frame::qwerty, "<ahead>qwertyuiop<F5></ahead>"));
  EXPECT_EQ(rig.text_at(5, 10, 11), "QWERTYUIOP@");
  EXPECT_EQ(rig.engine().next_frame, frame::quest_q);
}

// typing_step is called directly, with the row and column set by hand, so the test can choose its
// own text and place.
TEST(DrillSteps, TypingFoldsOnlyLatinSmallLetters) {
  DrillRig rig;
  engine::Engine& e = rig.engine();
  rig.run(frame::qwerty, "<F9><F9>");  // a frame on the screen; its drill done
  e.row = 3;
  e.col = 5;
  // Built from bytes because typing_step compares code page 866, not UTF-8. The typed a and z
  // match the capitals A and Z, and 1 matches itself.
  const std::string drill_text = std::string("A1Z") + static_cast<char>(0xEF);  // code page 866: "я" stays as it is
  rig.machine().keyboard().type("a1zя");
  EXPECT_EQ(engine::typing_step(e, drill_text), engine::StepEnd::completed);
  EXPECT_EQ(rig.text_at(3, 5, 4), "A1Zя");
  // The step moves col on by one for each character: 5 + 4 = 9.
  EXPECT_EQ(e.col, 9);

  // "Я" is not the folded "я": only a-z fold.
  e.col = 5;
  rig.machine().keyboard().type("я");
  // The script runs out at the refused key. Without DrillRig::run around the call to catch it,
  // ScriptEnded reaches the test, and the prompt can be read afterwards.
  EXPECT_THROW(engine::typing_step(e, std::string(1, static_cast<char>(0x9F))), platform::ScriptEnded);  // "Я"
  EXPECT_EQ(rig.status_line(), "Напечатайте   Я");
}

// The prompt is a parameter of typing_step. The 1 is taken at column 30 and x is refused at the
// comma, so the prompt names the comma, not the first character or the whole text.
TEST(DrillSteps, TypingStepTakesPart1sPrompt) {
  DrillRig rig;
  engine::Engine& e = rig.engine();
  rig.run(frame::qwerty, "<F9><F9>");
  e.row = 20;
  e.col = 30;
  rig.machine().keyboard().type("1x");
  EXPECT_THROW(engine::typing_step(e, "1,5RL", engine::typing_prompt_part1), platform::ScriptEnded);
  // status_line cuts trailing blanks only, so the three leading blanks of part 1's prompt stay in
  // the expected text.
  EXPECT_EQ(rig.status_line(), "   Напишите   ,");
  EXPECT_EQ(rig.text_at(20, 30, 2), "1 ");
  // The comma is still to be typed, so the cursor waits at 30 + 1 = 31.
  EXPECT_EQ(rig.screen().cursor_col(), 31);
}

}  // namespace
}  // namespace zeft::part2::testing
