/*
 * Feeds small TOML sources to read_topic_source and checks the frames and diagnostics that come
 * out. The read helper runs one source into a fresh DataSet and Diagnostics, so the cases share no
 * state. The first tests cover good input: where the pieces of a picture land, how frame
 * references become numbers, how named modes and colours are stored. A table then pairs faulty
 * sources with the line and words of their errors, and the last test reads the example in the
 * authoring guide, which ties that document to the reader.
 */
#include "source_reader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/code_page.h"

namespace zeft::course {
namespace {

struct Read {
  DataSet set;
  Diagnostics diagnostics;
};

// The part has to be in the set before the read, since one and the same reference is stored
// differently in part 1 and part 2.
Read read(int part, std::string_view text) {
  Read r;
  r.set.part = part;
  read_topic_source(r.set, "topic.toml", text, r.diagnostics);
  return r;
}

std::string cp(std::string_view utf8) { return platform::to_cp866(utf8); }

TEST(Pictures, EachRowIsAPieceAtItsFirstCharacter) {
  Read r = read(1, R"(
[[frame]]
number = 3
text_row = 5
text = '''
Слева
     {yellow}Отступ   {light-cyan}и цвет

{bg:blue}

   хвост{grey}   
'''
)");
  ASSERT_FALSE(r.diagnostics.has_errors());
  const auto& pieces = r.set.frames.at(0).pieces;
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_EQ(pieces[0].row, 5);
  EXPECT_EQ(pieces[0].col, 1);
  EXPECT_EQ(pieces[0].bytes, cp("Слева"));
  EXPECT_EQ(pieces[0].place.line, 6);
  // Markup takes no columns: the piece starts where its first character stands.
  EXPECT_EQ(pieces[1].row, 6);
  EXPECT_EQ(pieces[1].col, 6);
  EXPECT_EQ(pieces[1].bytes, "\x06" + cp("Отступ   ") + "\x08" + cp("и цвет"));
  // A row of markup alone draws nothing; its codes open the next piece. Blanks at the end go.
  EXPECT_EQ(pieces[2].row, 10);
  EXPECT_EQ(pieces[2].col, 4);
  // The background byte comes from the row of markup two rows up, and {grey} stays although the
  // blanks after it are dropped.
  EXPECT_EQ(pieces[2].bytes, "\x15" + cp("хвост") + "\x07");
  EXPECT_EQ(pieces[2].place.line, 11);
}

TEST(Pictures, ATabulationCountsEightColumnsAndStartsAPiece) {
  Read r = read(1, "[[frame]]\nnumber = 3\ntext = '  {tab}x'\n");
  ASSERT_FALSE(r.diagnostics.has_errors());
  const auto& p = r.set.frames.at(0).pieces.at(0);
  EXPECT_EQ(p.col, 3);
  EXPECT_EQ(p.bytes, "\x09x");
  // The tab counts 8 columns and the x one more: 9 columns from two bytes.
  EXPECT_EQ(columns_of(p.bytes), 9);
  EXPECT_EQ(p.place.line, 3);  // a one-line text is on the line of its key
}

// A segment states its own row and column, so the blanks at both ends are part of what is drawn
// and do not move the column.
TEST(Segments, KeepTheirBlanks) {
  Read r = read(1, R"([[frame]]
number = 3
segment = [{ row = 25, col = 2, text = "  {bg:grey} F1 " }]
)");
  ASSERT_FALSE(r.diagnostics.has_errors());
  const auto& p = r.set.frames.at(0).pieces.at(0);
  EXPECT_EQ(p.row, 25);
  EXPECT_EQ(p.col, 2);
  EXPECT_EQ(p.bytes, "  \x1b F1 ");
}

struct ReferenceCase {
  int part;
  const char* written;
  int stored;
};

void PrintTo(const ReferenceCase& c, std::ostream* os) { *os << "part " << c.part << ": " << c.written; }

class FrameReferences : public ::testing::TestWithParam<ReferenceCase> {};

// A reference into the same part is stored as the bare frame number, one into the other part as
// 500 plus the number: from part 2, part1:184 gives 684 while part2:80 stays 80. A plain 578
// passes through unchanged. In a pause frame the next frame is kept in param.
TEST_P(FrameReferences, FollowTheFiveHundredRule) {
  const ReferenceCase& c = GetParam();
  Read r = read(c.part, std::string("[[frame]]\nnumber = 3\nmode = \"pause\"\nnext = ") + c.written + "\n");
  ASSERT_FALSE(r.diagnostics.has_errors()) << c.written;
  EXPECT_EQ(r.set.frames.at(0).param, c.stored) << c.written;
}

INSTANTIATE_TEST_SUITE_P(Sources, FrameReferences,
                         ::testing::Values(ReferenceCase{1, "12", 12}, ReferenceCase{1, "\"part2:78\"", 578},
                                           ReferenceCase{1, "\"part1:4\"", 4}, ReferenceCase{2, "\"part1:184\"", 684},
                                           ReferenceCase{2, "\"part2:80\"", 80}, ReferenceCase{1, "578", 578}));

// What param counts depends on the frame: with an answer it is the length of the text, 10 for COPY
// A: B: with its blanks, and with choices it is their number. The third frame has a type and no
// mode, and its two choices still give 2.
TEST(Sources, WorkOutTheNumberFieldFromWhatItCounts) {
  Read r = read(1, R"(
[[frame]]
number = 3
mode = "answer"
answer = "COPY A: B:"

[[frame]]
number = 4
mode = "menu"
choice = [{ goto = 1 }, { goto = 2 }, { goto = 3 }]

[[frame]]
number = 5
type = 25
choice = [{ goto = 1 }, { goto = 2 }]
)");
  ASSERT_FALSE(r.diagnostics.has_errors());
  EXPECT_EQ(r.set.frames.at(0).param, 10);
  EXPECT_EQ(r.set.frames.at(1).param, 3);
  EXPECT_EQ(r.set.frames.at(2).param, 2);
}

TEST(Sources, ModesClearFlagsAndColoursByName) {
  // The topic above the first frame is a default: frame 3 takes the 9 and frame 4 overrides it
  // with 7. Frame 4 also leaves out clear, which then reads as N.
  Read r = read(1, R"(topic = 9
[[frame]]
number = 3
mode = "menu"
clear = "y"
background = "brown"
hint = { row = 24, col = 2, colour = "blinking-light-green", text = "Подсказка" }
on_right = { goto = 1, tune = "wrong", feedback = [{ row = 1, col = 1, colour = "keep", text = "x" }] }

[[frame]]
number = 4
mode = "%"
topic = 7
)");
  ASSERT_FALSE(r.diagnostics.has_errors());
  const Frame& f = r.set.frames.at(0);
  EXPECT_EQ(f.mode, '1');
  EXPECT_EQ(f.clear, 'y');
  EXPECT_EQ(f.background, 6);
  EXPECT_EQ(f.topic, 9);
  EXPECT_EQ(f.hint->colour, 26);
  EXPECT_EQ(f.hint->text, cp("Подсказка"));
  EXPECT_EQ(f.on_right->tune, tune_wrong);
  EXPECT_EQ(f.on_right->feedback.at(0).colour, 9);
  const Frame& g = r.set.frames.at(1);
  EXPECT_EQ(g.mode, '%');
  EXPECT_EQ(g.clear, 'N');
  EXPECT_EQ(g.topic, 7);
}

struct FormError {
  const char* source;
  int line;
  const char* message;
};

void PrintTo(const FormError& e, std::ostream* os) { *os << e.message; }

class SourceFormErrors : public ::testing::TestWithParam<FormError> {};

// One matching error is enough. Others may stand beside it, and the expected words need only be a
// part of the message.
TEST_P(SourceFormErrors, AreReportedAtTheirLine) {
  Read r = read(1, GetParam().source);
  const auto& all = r.diagnostics.all();
  const bool found = std::any_of(all.begin(), all.end(), [&](const Diagnostic& d) {
    return d.severity == Severity::error && d.place.line == GetParam().line &&
           d.message.find(GetParam().message) != std::string::npos;
  });
  std::string got;
  for (const Diagnostic& d : all) got += format(d) + "\n";
  EXPECT_TRUE(found) << "expected line " << GetParam().line << ": " << GetParam().message << "\ngot:\n" << got;
}

INSTANTIATE_TEST_SUITE_P(
    Sources, SourceFormErrors,
    ::testing::Values(
        FormError{"[[frame]]\nnumber = 501\n", 2, "number must be from 1 to 500"},
        FormError{"[[frame]]\ntype = 3\n", 1, "without a `number`"},
        FormError{"[[frame]]\nnumber = 3\nnxet = 4\n", 3, "unknown key `nxet`"},
        FormError{"[[frame]]\nnumber = 3\nnext = \"part3:4\"\n", 3, "is not a frame"},
        FormError{"[[frame]]\nnumber = 3\nnext = 4\nparam = 5\n", 4, "either `next` or `param`"},
        FormError{"[[frame]]\nnumber = 3\nclear = \"YES\"\n", 3, "must be one character"},
        FormError{"[[frame]]\nnumber = 3\nbackground = \"pink\"\n", 3, "unknown background"},
        FormError{"[[frame]]\nnumber = 3\nanswer = \"€\"\n", 3, "not in code page 866"},
        FormError{"[[frame]]\nnumber = 3\ntext = '''\nok\n{purple}\n'''\n", 5, "unknown markup {purple}"},
        FormError{"[[frame]]\nnumber = 3\nchoice = [{ goto = 4 }]\nanswer = \"X\"\n", 3, "either choices or an answer"},
        FormError{"[[frame]]\nnumber = 3\non_right = { tune = \"right\" }\n", 3, "needs a `goto`"},
        FormError{"[[frame]]\nnumber = 3\non_right = { goto = 4, tune = \"loud\" }\n", 3, "tune must be"},
        FormError{
            "[[frame]]\nnumber = 3\non_right = { goto = 4, feedback = [{ row = 1, col = 1, colour = \"pink\" }] }\n", 3,
            "unknown feedback colour"},
        FormError{"[[frame]]\nnumber = 3\nhint = { row = 1, col = 1, colour = \"pink\" }\n", 3, "unknown hint colour"},
        FormError{"[[frame]]\nnumber = 3\ntopic = 300\n", 3, "topic must be from 1 to 255"},
        FormError{"[[frame]]\nnumber = = 3\n", 2, ""}));

// The worked example of the authoring guide is a valid source.
TEST(Sources, TheGuidesWorkedExampleReads) {
  std::ifstream in(ZEFT_SOURCE_DIR "/course/README.md");
  std::stringstream guide;
  guide << in.rdbuf();
  const std::string text = guide.str();
  const std::size_t section = text.find("## A worked example");
  ASSERT_NE(section, std::string::npos);
  const std::size_t start = text.find("```toml\n", section);
  const std::size_t end = text.find("```\n", start + 8);
  ASSERT_NE(start, std::string::npos);
  // The opening fence with its line break is 8 characters, so the example starts at start + 8 and
  // ends just before the closing fence.
  Read r = read(1, text.substr(start + 8, end - start - 8));
  std::string got;
  for (const Diagnostic& d : r.diagnostics.all()) got += format(d) + "\n";
  EXPECT_TRUE(r.diagnostics.all().empty()) << got;
  ASSERT_EQ(r.set.frames.size(), 3u);
  EXPECT_EQ(r.set.frames[2].choices.at(0).target, 501);  // "part2:1", the next topic
}

}  // namespace
}  // namespace zeft::course
