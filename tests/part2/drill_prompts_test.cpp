// The prompts' lengths are fixed: the runs of blanks in them are part of the texts, and a lost or
// doubled blank is invisible on the screen.
#include <gtest/gtest.h>

#include "engine/drill_steps.h"
#include "part2/drill_table.h"
#include "platform/code_page.h"

namespace zeft::part2::testing {
namespace {

namespace prompt = engine::drill_prompt;

// The counts are in code page 866 bytes, one for each screen cell; in the UTF-8 source a Cyrillic
// letter takes two bytes, so the size of `text` itself would not do.
struct PromptCase {
  const char* name;
  std::string_view text;
  std::size_t characters;
  std::size_t leading_blanks;
  std::size_t trailing_blanks;
};

// The index of the first non-blank equals the number of blanks before it. A text of blanks alone
// would give npos, so the argument needs some other character.
std::size_t leading_blanks(const std::string& s) { return s.find_first_not_of(' '); }
// For "AB" and three blanks the size is 5 and the last non-blank is at 1, so 5 - 1 - 1 = 3.
std::size_t trailing_blanks(const std::string& s) { return s.size() - 1 - s.find_last_not_of(' '); }

TEST(DrillPrompts, HaveTheirExactLengthsAndBlanks) {
  // Takes the key name from the drill table itself, as the text of the first step of drill 60, so
  // the string measured is the one the drill holds. The result of find_drill is used at once: the
  // drill must exist.
  const std::string_view ctrl_prtsc_name = find_drill(60)->steps[0].text;
  const PromptCase cases[] = {
      {"Enter expected", prompt::enter_expected, 22, 0, 0},
      {"typing, part 2", engine::typing_prompt_part2, 14, 0, 3},
      {"typing, part 1", engine::typing_prompt_part1, 14, 3, 3},
      {"F1", prompt::f1_expected, 66, 0, 18},
      {"F5", prompt::f5_expected, 41, 0, 4},
      {"named key, before the name", prompt::named_key_head, 17, 0, 2},
      {"named key, after the name", prompt::named_key_tail, 5, 1, 3},
      {"Ctrl+PrtSc key name", ctrl_prtsc_name, 32, 0, 13},
      {"Ins, keypad 0", prompt::ins_num_lock, 51, 0, 2},
      {"Ins, other key", prompt::ins_expected, 25, 6, 3},
      {"Del, keypad point", prompt::del_num_lock, 50, 0, 0},
      {"Del, other key", prompt::del_expected, 25, 0, 3},
      {"Esc drill", prompt::esc_expected, 52, 0, 4},
  };
  for (const PromptCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string cp866 = platform::to_cp866(c.text);
    EXPECT_EQ(cp866.size(), c.characters) << '"' << c.text << '"';
    EXPECT_EQ(leading_blanks(cp866), c.leading_blanks);
    EXPECT_EQ(trailing_blanks(cp866), c.trailing_blanks);
    // system_text gives the same bytes, once converted.
    EXPECT_EQ(engine::system_text(c.text), cp866);
    // Equal addresses on two calls show that system_text hands out a reference to one kept string
    // and does not convert afresh each time.
    EXPECT_EQ(&engine::system_text(c.text), &engine::system_text(c.text));
  }
}

// The lengths alone would not see a blank moved from one run to another.
TEST(DrillPrompts, KeepTheirInnerRunsOfBlanks) {
  EXPECT_TRUE(prompt::enter_expected.starts_with("Нажмите      ENTER <"));
  EXPECT_TRUE(prompt::f1_expected.starts_with("Нажмите   клавишу F1. Появится следующий"));
  EXPECT_TRUE(prompt::f5_expected.starts_with("Нажмите   клавишу F5."));
  EXPECT_NE(prompt::f5_expected.find("Появится    @ ."), std::string_view::npos);
  EXPECT_TRUE(prompt::ins_num_lock.starts_with("Получился 0: Num Lock включён. Нажмите"));
  // This prompt opens with six blanks, so starts_with on the words would fail; the run is searched
  // for instead.
  EXPECT_NE(prompt::ins_expected.find("Нажмите    Ins"), std::string_view::npos);
  EXPECT_NE(prompt::del_num_lock.find("Num Lock   включен!"), std::string_view::npos);
  EXPECT_TRUE(prompt::esc_expected.starts_with("Нажмите клавишу Esc, чтобы"));
}

}  // namespace
}  // namespace zeft::part2::testing
