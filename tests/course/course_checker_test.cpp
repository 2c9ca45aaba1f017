/*
 * Feeds the course checker sources with known mistakes and looks for each finding by severity,
 * file, line and message. Findings gather in one Diagnostics object: reading the sources adds what
 * it meets, and check_course then adds to the same object, so reading has to come first. One table
 * works on the fixture folders, which are read and checked once and shared by its rows; the other
 * builds a small data set from a string for each row. Both tables tolerate additional findings.
 * The remaining tests do the opposite and count findings, rule out one kind, or demand that there
 * be none.
 */
#include "course_checker.h"

#include <gtest/gtest.h>

#include "source_reader.h"

namespace zeft::course {
namespace {

// Puts one finding on each line for failure messages, so a row that fails shows what was reported
// instead.
std::string all_of(const Diagnostics& d) {
  std::string out;
  for (const Diagnostic& x : d.all()) out += format(x) + "\n";
  return out;
}

// True when a single finding meets all four conditions. The file is compared by its ending because
// fixture paths carry a leading folder, and the message by a part of it; severity and line must
// match exactly. An empty text matches any message.
bool has(const Diagnostics& d, Severity severity, const std::string& file_end, int line, const std::string& text) {
  for (const Diagnostic& x : d.all())
    if (x.severity == severity && x.place.file.ends_with(file_end) && x.place.line == line &&
        x.message.find(text) != std::string::npos)
      return true;
  return false;
}

// ---- The bad fixture: one mistake of each kind, found where it was written.

struct Expected {
  Severity severity;
  const char* file;
  int line;
  // May be empty, as for broken.toml, where only the severity and the place are checked and the
  // wording is left open.
  const char* message;
};

// The lambda runs on the first call and its result is kept, so the fixture is not read and checked
// again for each row. Rows get a const reference and cannot disturb one another.
const Diagnostics& bad_fixture() {
  static const Diagnostics diagnostics = [] {
    Diagnostics d;
    // Reading has to return a data set even though the sources contain mistakes, because both
    // results are dereferenced below without a check. Mistakes go into d instead of making the
    // result empty.
    static std::optional<DataSet> one = read_data_set(ZEFT_COURSE_FIXTURES "/bad/part1", d);
    static std::optional<DataSet> two = read_data_set(ZEFT_COURSE_FIXTURES "/bad/part2", d);
    // Both parts are passed together so that jumps between them can be followed. With part 2
    // present, goto 590 in part 1 can be reported as frame 90 of part 2 not existing.
    check_course({&*one, &*two}, d);
    return d;
  }();
  return diagnostics;
}

void PrintTo(const Expected& e, std::ostream* os) { *os << e.file << ":" << e.line << " " << e.message; }

class BadFixture : public ::testing::TestWithParam<Expected> {};

TEST_P(BadFixture, ReportsTheMistakeAtItsLine) {
  const Expected& e = GetParam();
  EXPECT_TRUE(has(bad_fixture(), e.severity, e.file, e.line, e.message))
      << "expected " << e.file << ":" << e.line << ": " << e.message << "\ngot:\n"
      << all_of(bad_fixture());
}

constexpr Severity E = Severity::error;
constexpr Severity W = Severity::warning;

INSTANTIATE_TEST_SUITE_P(
    Check, BadFixture,
    ::testing::Values(Expected{E, "part1/data_set.toml", 1, "part 1 has no frame 2"},
                      Expected{E, "part2/data_set.toml", 1, "part 2 has no frame 184"},
                      Expected{E, "part1/mistakes.toml", 10, "frame 1 is defined twice"},
                      Expected{E, "part1/mistakes.toml", 18, "menu_answer 3 is above the highest choice 2"},
                      Expected{E, "part1/mistakes.toml", 19, "goto 99 names no frame"},
                      Expected{E, "part1/mistakes.toml", 19,
                               "goto 590 names no frame: frame 90 of part 2 does not exist"},
                      Expected{E, "part1/mistakes.toml", 26, "past the 80 columns"},
                      Expected{E, "part1/mistakes.toml", 27, "reaches column 80, which the engine never clears"},
                      Expected{E, "part1/mistakes.toml", 29, "hint line (25 cells) at column 60 leaves the screen"},
                      Expected{E, "part1/mistakes.toml", 29, "hint text has 21 characters"},
                      Expected{E, "part1/mistakes.toml", 31, "renderer takes as a colour code"},
                      Expected{E, "part1/mistakes.toml", 39, "param 5 is not the length of the answer (3)"},
                      Expected{E, "part1/mistakes.toml", 41, "from column 70 only 9 are shown"},
                      Expected{E, "part1/mistakes.toml", 53, "10 feedback lines; at most 9"},
                      Expected{E, "part1/mistakes.toml", 60, "small Latin letters"},
                      Expected{E, "part1/mistakes.toml", 68, "param 10; its number of choices must be 1 to 9"},
                      Expected{E, "part1/mistakes.toml", 75, "param 12; its number of choices must be 1 to 9"},
                      Expected{E, "part1/mistakes.toml", 80, "type 40 is a drill"},
                      Expected{E, "part1/mistakes.toml", 87, "unknown key `colour`"},
                      Expected{E, "part1/mistakes.toml", 89, "unknown markup {purple}"},
                      Expected{E, "part2/mistakes.toml", 10, "type 26 has no handler in the part-2 program"},
                      Expected{E, "part2/broken.toml", 3, ""},
                      Expected{W, "part1/mistakes.toml", 22, "no path of the course reaches frame 5 of part 1"},
                      Expected{W, "part2/mistakes.toml", 14, "no path of the course reaches frame 86 of part 2"}));

// A frame whose type cannot run where it is shown gets that one error, not the complaints of a
// handler that will never see it.
TEST(Check, AFrameOfTheWrongTypeGetsOneError) {
  int about_frame_85 = 0;
  for (const Diagnostic& d : bad_fixture().all())
    if (d.place.file.ends_with("part2/mistakes.toml") && (d.place.line == 9 || d.place.line == 10)) ++about_frame_85;
  EXPECT_EQ(about_frame_85, 1) << all_of(bad_fixture());
}

// ---- Smaller cases, each a source of its own.

struct Case {
  const char* name;
  int part;
  const char* source;
  Severity severity;
  // Counted from 1 within the source string, by its \n characters and not by how the literal is
  // broken up in the table.
  int line;
  const char* message;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class CheckCases : public ::testing::TestWithParam<Case> {};

// Looks for the one expected finding and ignores others, which so small a course may well raise,
// for instance about frames it does not have.
TEST_P(CheckCases, Report) {
  const Case& c = GetParam();
  Diagnostics d;
  DataSet set;
  set.part = c.part;
  // Findings about the data set as a whole need a place too. Giving them a name other than
  // topic.toml keeps them from being taken for the finding that the row expects.
  set.place = {"data_set.toml", 1};
  read_topic_source(set, "topic.toml", c.source, d);
  check_course({&set}, d);
  EXPECT_TRUE(has(d, c.severity, "topic.toml", c.line, c.message))
      << c.name << ": expected line " << c.line << ": " << c.message << "\ngot:\n"
      << all_of(d);
}

INSTANTIATE_TEST_SUITE_P(
    Check, CheckCases,
    ::testing::Values(
        Case{"yes/no answer", 1,
             "topic = 1\n[[frame]]\nnumber = 3\ntype = 6\ninput = { row = 1, col = 1 }\nanswer = \"Д\"\n"
             "on_right = { goto = 3 }\non_wrong = { goto = 3 }\n",
             E, 6, "answer is \"Y\" or \"N\""},
        Case{"answer with blanks", 1,
             "topic = 1\n[[frame]]\nnumber = 3\ninput = { row = 1, col = 1 }\nanswer = \" DIR\"\n"
             "on_right = { goto = 3 }\non_wrong = { goto = 3 }\n",
             E, 5, "starts or ends with a blank"},
        Case{"menu input at column 1", 1,
             "topic = 1\n[[frame]]\nnumber = 3\nmode = \"menu\"\ninput = { row = 5, col = 1 }\nchoice = [{ goto = 3 "
             "}]\n",
             E, 5, "input column is at least 2"},
        Case{"menu without input", 1, "topic = 1\n[[frame]]\nnumber = 3\nmode = \"menu\"\nchoice = [{ goto = 3 }]\n", E,
             3, "needs `input`"},
        Case{"menu without choices", 1,
             "topic = 1\n[[frame]]\nnumber = 3\nmode = \"menu\"\ninput = { row = 5, col = 5 }\n", E, 3,
             "0 choices; its number of choices must be 1 to 9"},
        Case{"TIME frame short of choices", 1,
             "topic = 1\n[[frame]]\nnumber = 3\ntype = 28\nchoice = [{ goto = 3 }, { goto = 3 }]\n", E, 5,
             "takes choices 1-4 but has 2"},
        Case{"pause without next", 1, "topic = 1\n[[frame]]\nnumber = 3\nmode = \"pause\"\n", E, 3, "needs `next`"},
        Case{"no topic", 1, "[[frame]]\nnumber = 3\nmode = \"pause\"\nnext = 3\n", E, 2, "needs a `topic`"},
        Case{"topic names no frame", 1, "topic = 9\n[[frame]]\nnumber = 3\nmode = \"pause\"\nnext = 3\n", E, 1,
             "topic 9 names no frame"},
        Case{"next of 0", 1, "topic = 3\n[[frame]]\nnumber = 3\nmode = \"pause\"\nparam = 0\n", E, 5,
             "next 0 names no frame"},
        Case{"feedback off the screen", 1,
             "topic = 3\n[[frame]]\nnumber = 3\ntype = 1\ninput = { row = 2, col = 2 }\n"
             "choice = [{ goto = 3, feedback = [{ row = 26, col = 1, text = \"x\" }] }, { goto = 3 }]\n",
             E, 6, "row 26 is off the screen"},
        Case{"feedback that ends its line", 1,
             "topic = 3\n[[frame]]\nnumber = 3\ntype = 1\ninput = { row = 2, col = 2 }\n"
             "choice = [{ goto = 3, feedback = [{ row = 2, col = 1, text = \"♪\" }] }, { goto = 3 }]\n",
             E, 6, "which would end the line"},
        Case{"text below the screen", 1,
             "topic = 3\n[[frame]]\nnumber = 3\ntype = 4\ntext_row = 25\ntext = '''\na\nb\n'''\n", E, 8,
             "row 26 is off the screen"},
        Case{"hint cut at the edge", 1,
             "topic = 3\n[[frame]]\nnumber = 3\ntype = 4\nhint = { row = 24, col = 57, text = \"x\" }\n", E, 5,
             "hint line (25 cells) at column 57 leaves the screen"},
        Case{"choice and a frame without them", 1,
             "topic = 3\n[[frame]]\nnumber = 3\nmode = \"pause\"\nnext = 3\nchoice = [{ goto = 3 }]\n", W, 6,
             "takes no choices"},
        Case{"unread input", 1,
             "topic = 3\n[[frame]]\nnumber = 3\nmode = \"pause\"\nnext = 3\ninput = { row = 1, col = 1 }\n", W, 6,
             "does not read `input`"},
        Case{"background without clear", 1, "topic = 3\n[[frame]]\nnumber = 3\ntype = 4\nbackground = 2\n", W, 5,
             "used only by a frame that clears the screen"},
        Case{"answer field at the edge", 1,
             "topic = 3\n[[frame]]\nnumber = 3\ninput = { row = 5, col = 70 }\nanswer = \"ABCDEF\"\n"
             "on_right = { goto = 3 }\non_wrong = { goto = 3 }\n",
             W, 4, "no room for the full-field mark"},
        Case{"part 2 leaving its frames", 2,
             "topic = 78\n[[frame]]\nnumber = 78\nmode = \"pause\"\nnext = 184\n[[frame]]\nnumber = 184\ntype = 4\n", W,
             5, "write \"part1:184\""},
        Case{"part 1 showing a part-2 frame", 1,
             "topic = 3\n[[frame]]\nnumber = 3\nmode = \"pause\"\nnext = \"part2:80\"\n", W, 5,
             "only frame 78 starts the part-2 program"},
        Case{"drill without input", 2, "topic = 78\n[[frame]]\nnumber = 80\ntype = 36\nnext = 80\n", E, 3,
             "needs `input`"},
        Case{"part 2 without a handler", 2, "topic = 78\n[[frame]]\nnumber = 80\ntype = 61\n", E, 4,
             "type 61 has no handler"}));

// With part 2 not given, whether its frame 78 exists cannot be known, so the jump must not be
// called wrong. Other findings are allowed, which is why the loop looks for this one phrase
// instead of expecting an empty list.
TEST(Check, OtherDataSetTargetsAreLeftAloneWhenOnlyOneIsGiven) {
  Diagnostics d;
  DataSet set;
  set.part = 1;
  read_topic_source(set, "topic.toml", "topic = 3\n[[frame]]\nnumber = 3\nmode = \"pause\"\nnext = \"part2:78\"\n", d);
  check_course({&set}, d);
  for (const Diagnostic& x : d.all()) EXPECT_EQ(x.message.find("names no frame"), std::string::npos) << format(x);
}

TEST(Check, TheShippedCourseIsClean) {
  Diagnostics d;
  auto one = read_data_set(ZEFT_SOURCE_DIR "/course/part1", d);
  auto two = read_data_set(ZEFT_SOURCE_DIR "/course/part2", d);
  // Both results are dereferenced in the next call, so the test has to stop here if either part
  // could not be read.
  ASSERT_TRUE(one && two);
  check_course({&*one, &*two}, d);
  // Warnings count as well as errors, so a shipped frame that no path reaches would fail the test.
  EXPECT_TRUE(d.all().empty()) << all_of(d);
}

}  // namespace
}  // namespace zeft::course
