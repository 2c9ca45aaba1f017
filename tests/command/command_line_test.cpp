/*
 * Exercises the command's parsing of arguments, its fixed usage, help and version texts, and the
 * question asked before a learner's record is forgotten. Each row of the parsing table goes
 * through one parameterised test, which compares either the resulting options or the presence of a
 * refusal message. The question is tested at two levels: first the reading of a single answer
 * line, then the whole dialogue over string streams, so no terminal is needed.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "command/command_line.h"
#include "command/forget_question.h"

namespace zeft::command {
namespace {

struct ParseCase {
  std::vector<std::string> args;
  bool ok;
  // From here on the defaults are those of an empty command line, so a row names just the options
  // it expects to be changed.
  bool window = false;
  bool mono = false;
  bool forget = false;
  std::string learner_dir = {};
};

class CommandLine : public ::testing::TestWithParam<ParseCase> {};

TEST_P(CommandLine, ReadsTheOptionsOrRefusesTheLine) {
  const ParseCase& c = GetParam();
  const ParseResult result = parse_command_line(c.args);
  // Has to stop the test on a mismatch, because std::get below throws when the variant holds the
  // other alternative.
  ASSERT_EQ(std::holds_alternative<Options>(result), c.ok) << ::testing::PrintToString(c.args);
  if (!c.ok) {
    EXPECT_FALSE(std::get<UsageError>(result).message.empty());
    return;
  }
  const Options& options = std::get<Options>(result);
  EXPECT_EQ(options.window, c.window);
  EXPECT_EQ(options.mono, c.mono);
  EXPECT_EQ(options.forget, c.forget);
  EXPECT_EQ(options.learner_dir, c.learner_dir);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLine,
    ::testing::Values(
        ParseCase{.args = {}, .ok = true},
        ParseCase{.args = {"--window", "--mono"}, .ok = true, .window = true, .mono = true},
        ParseCase{.args = {"--learner-dir", "pupils/anna"}, .ok = true, .learner_dir = "pupils/anna"},
        ParseCase{
            .args = {"--learner-dir=/tmp/a b", "--forget"}, .ok = true, .forget = true, .learner_dir = "/tmp/a b"},
        // A folder that looks like an option is still the folder asked for.
        ParseCase{.args = {"--learner-dir", "--window"}, .ok = true, .learner_dir = "--window"},
        ParseCase{.args = {"--mono", "--"}, .ok = true, .mono = true},
        ParseCase{.args = {"--learner-dir"}, .ok = false}, ParseCase{.args = {"--learner-dir="}, .ok = false},
        ParseCase{.args = {"--colour"}, .ok = false}, ParseCase{.args = {"-w"}, .ok = false},
        ParseCase{.args = {"course"}, .ok = false}, ParseCase{.args = {"--", "course"}, .ok = false},
        ParseCase{.args = {"--window=yes"}, .ok = false}));

TEST(CommandTexts, UsageIsOneLineAndVersionIsInTheGnuForm) {
  const std::string usage = usage_line();
  // The first newline must also be the last character, so the text cannot run over two lines or
  // lack its line end.
  EXPECT_EQ(usage.find('\n'), usage.size() - 1);
  for (const char* option : {"--window", "--mono", "--learner-dir", "--forget", "--help", "--version"}) {
    EXPECT_NE(help_text().find(option), std::string::npos) << option;
  }
  EXPECT_EQ(version_text(), std::string("zeft (ЗЕФТРОН) ") + ZEFT_VERSION + "\n");
}

struct AnswerCase {
  std::string line;
  Answer answer;
};

TEST(ForgetQuestion, TakesYesAndNoInEitherLayout) {
  // Blanks and a carriage return around the letter are ignored, but "y y" and the Latin "da" are
  // unclear instead of being taken as yes.
  const AnswerCase cases[] = {{"y", Answer::yes},      {" Y \r", Answer::yes},  {"да", Answer::yes},
                              {"Д", Answer::yes},      {"yes", Answer::yes},    {"n", Answer::no},
                              {"нет", Answer::no},     {"Н", Answer::no},       {"", Answer::unclear},
                              {"yn", Answer::unclear}, {"da", Answer::unclear}, {"y y", Answer::unclear}};
  for (const AnswerCase& c : cases) EXPECT_EQ(read_answer(c.line), c.answer) << "«" << c.line << "»";
}

TEST(ForgetQuestion, AsksAgainUntilAnsweredAndTakesTheEndOfInputAsNo) {
  struct Case {
    std::string input;
    bool forget;
    int asked_again;
  };
  // An empty line counts as unclear: "maybe", then the empty line, then "n" gives two repeats and
  // a no. "later" has no newline, is still read as a line and asked about once more, and then the
  // input ends, which means no.
  for (const Case& c : {Case{"y\n", true, 0}, Case{"maybe\n\nn\n", false, 2}, Case{"what\nД\n", true, 1},
                        Case{"", false, 0}, Case{"later", false, 1}}) {
    std::istringstream in(c.input);
    std::ostringstream out;
    EXPECT_EQ(ask_to_forget("/home/anna/.local/state/zeft", in, out), c.forget) << c.input;
    const std::string said = out.str();
    EXPECT_NE(said.find("/home/anna/.local/state/zeft"), std::string::npos);
    int again = 0;
    for (auto at = said.find("Отвечайте"); at != std::string::npos; at = said.find("Отвечайте", at + 1)) ++again;
    EXPECT_EQ(again, c.asked_again) << c.input;
  }
}

}  // namespace
}  // namespace zeft::command
