// Practice frames (type 30) in the course tool: their disks and goals read from the sources,
// checked, built into the practice file and dumped back byte for byte, shown and played.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "course_checker.h"
#include "course_data/stored_forms.h"
#include "course_dumper.h"
#include "course_play.h"
#include "course_test_support.h"
#include "frame_show.h"
#include "source_writer.h"
#include "support/golden.h"

namespace zeft::course {
namespace {

const std::filesystem::path golden = ZEFT_COURSE_GOLDEN;
// The two literals are joined at compile time, so the macro must expand to a string literal.
const std::string practice_fixture = ZEFT_COURSE_FIXTURES "/practice/part1";

// The fixture built into `folder`, with a learner who has been here before (no welcome screen).
void build_practice_course(const std::filesystem::path& folder) {
  ASSERT_EQ(write_data_set_image(testing::compile_folder(practice_fixture), folder), "");
  std::vector<std::uint8_t> record = delivered_learner_record();
  // Opening the stream below truncates NAME, so the file holds just this record, and binary mode
  // keeps its bytes from newline translation.
  record[2] = 0;  // display_mode 0
  std::ofstream(folder / "NAME", std::ios::binary)
      .write(reinterpret_cast<const char*>(record.data()), static_cast<std::streamsize>(record.size()));
}

// Compares whole images, so the practice file has to survive the dump along with the frames, texts
// and hints.
TEST(PracticeFrames, DumpedSourcesBuildTheSameFourFiles) {
  testing::TempFolder scratch("zeft_practice_round_trip");
  const DataSetImage first = testing::compile_folder(practice_fixture);
  // Three bytes are what a data set without practice frames stores, as the next test shows. With
  // no more than that, the round trip would pass without testing any disk or goal.
  ASSERT_GT(first.practice.size(), 3u) << "the fixture's frames have disks and goals";
  const DataSet decoded = decode_data_set(first);
  ASSERT_EQ(write_source_folder(decoded, scratch.path() / "part1", false), "");
  EXPECT_EQ(testing::compile_folder(scratch.path() / "part1"), first);
}

TEST(PracticeFrames, ADataSetWithoutThemStillHasItsPracticeFile) {
  // The version and no frames: the program finds the file and no entry in it.
  const DataSetImage image = testing::compile_folder(ZEFT_COURSE_FIXTURES "/full/part2");
  EXPECT_EQ(image.practice, (std::vector<std::uint8_t>{course_data::stored_form_version, 0, 0}));
}

TEST(PracticeFrames, ShowDrawsThePromptAndTheStatusLine) {
  testing::TempFolder scratch("zeft_practice_show");
  build_practice_course(scratch.path());
  std::string error;
  const auto screen = draw_frame({scratch.path(), 1, 4, false}, error);
  ASSERT_TRUE(screen) << error;
  EXPECT_EQ(zeft::testing::compare_with_golden(*screen, golden / "show_part1_practice_frame.txt"), "");
}

// One key script serves both frames. F6 and Enter end the COPY CON input, TYPE then completes
// frame 4, and <wait> stands between that and the three commands meant for frame 5.
TEST(PracticeFrames, PlayTypesTheCommandsAndTheDisksGoOnToTheNextFrame) {
  testing::TempFolder scratch("zeft_practice_play");
  build_practice_course(scratch.path());
  PlayRequest request;
  request.course = scratch.path();
  request.part = 1;
  // Frame 4: a letter made with COPY CON and shown with TYPE. Frame 5 keeps the disk: the letter
  // is in the listing, and the folder is there to go into.
  request.keys =
      "copy con letter.txt<Enter>Hello<Enter><F6><Enter>type letter.txt<Enter><wait>"
      "dir<Enter>cd letters<Enter>dir<Enter>";
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(play(request, out, err), 0) << err.str();
  EXPECT_EQ(testing::compare_text_with_golden(out.str(), golden / "play_part1_practice.txt"), "");
}

// ---- Mistakes in practice frames, each found at its line.

std::string all_of(const Diagnostics& d) {
  std::string out;
  for (const Diagnostic& x : d.all()) out += format(x) + "\n";
  return out;
}

// `name` becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores. `source` borrows from the constant strings below, which live as long as the
// program. `line` counts from 1 within that source, and `message` need only be a part of the
// reported text.
struct Mistake {
  const char* name;
  const char* source;  // a topic file of frame 4
  Severity severity;
  int line;
  const char* message;
};

void PrintTo(const Mistake& m, std::ostream* os) { *os << m.name; }

class PracticeMistakes : public ::testing::TestWithParam<Mistake> {};

// Reading and checking write to the same diagnostics, so a case passes whichever of the two finds
// the mistake. One diagnostic must match in severity, line and text together; others beside it do
// not fail the test.
TEST_P(PracticeMistakes, AreReportedAtTheirLine) {
  const Mistake& m = GetParam();
  Diagnostics d;
  DataSet set;
  // Set by hand, since no data_set.toml is read here to give the part.
  set.part = 1;
  read_topic_source(set, "frame.toml", m.source, d);
  check_course({&set}, d);
  bool found = false;
  for (const Diagnostic& x : d.all())
    found =
        found || (x.severity == m.severity && x.place.line == m.line && x.message.find(m.message) != std::string::npos);
  EXPECT_TRUE(found) << "expected line " << m.line << ": " << m.message << "\ngot:\n" << all_of(d);
}

// A valid practice frame but for its missing [frame.dos] table. Its on_right leads back to frame 4
// itself, so the one-frame data set has no target outside it.
constexpr const char* frame_head =
    "[[frame]]\nnumber = 4\ntype = 30\ntopic = 4\ninput = { row = 10, col = 1 }\n"
    "on_right = { goto = 4 }\n";  // lines 1-6

std::string with_dos(const std::string& dos) { return std::string(frame_head) + "[frame.dos]\n" + dos; }

const std::string long_name =
    with_dos("a = { files = [{ path = \"LONGFILENAME.TXT\" }] }\ngoal = { command = \"DIR\" }\n");
// DOS shows Cyrillic names in capitals as well: a small letter is a name no disk holds.
const std::string small_cyrillic =
    with_dos("a = { files = [{ path = \"ФАЙл.TXT\" }] }\ngoal = { command = \"DIR\" }\n");
// Backslashes are escaped twice, for C++ and for TOML: the four here reach the checker as one,
// DOCS\A.TXT. The folder is not listed before the file that lies in it.
const std::string no_folder =
    with_dos("a = { files = [{ path = \"DOCS\\\\A.TXT\" }] }\ngoal = { command = \"DIR\" }\n");
const std::string forbidden = with_dos("a = { files = [{ path = \"A+B.TXT\" }] }\ngoal = { command = \"DIR\" }\n");
// `size` asks for 400000 bytes in all without spelling out any content.
const std::string too_full = with_dos(
    "a = { files = [{ path = \"A.DAT\", size = 200000 }, { path = \"B.DAT\", size = 200000 }] }\n"
    "goal = { command = \"DIR\" }\n");
const std::string bad_command = with_dos("a = { files = [] }\ngoal = { command = \"FROBNICATE\" }\n");
const std::string no_goal = with_dos("a = { label = \"X\" }\n");
// Unlike no_goal, the key is there but empty, so the error is placed at the goal's own line, 8,
// and not at the table's.
const std::string empty_goal = with_dos("goal = {}\n");
const std::string fresh_alone = with_dos("fresh = true\ngoal = { command = \"DIR\" }\n");
const std::string no_dos = frame_head;
const std::string dos_elsewhere =
    "[[frame]]\nnumber = 4\nmode = \"pause\"\ntopic = 4\nnext = 4\n[frame.dos]\ngoal = { command = \"DIR\" }\n";
// Only drive A is given a disk, while the goal asks for the root of B.
const std::string drive_b = with_dos("a = { files = [] }\ngoal = { directory = \"B:\\\\\" }\n");
// COPY CON goes on reading lines after the command is entered, so F9 alone leaves it unfinished.
// That is a warning, as the learner can still type the rest.
const std::string waits = with_dos("a = { files = [] }\ngoal = { command = \"COPY CON A.TXT\" }\n");
// F9 types TYPE alone, and the file it shows is the learner's to make.
const std::string beyond_f9 =
    with_dos("a = { files = [] }\ngoal = { command = \"TYPE A.TXT\", files = [{ path = \"A.TXT\" }] }\n");
// The x is taken as a line of the new file and nothing ends the input, so TYPE would be typed into
// A.TXT instead of being run.
const std::string before_waits =
    with_dos("a = { files = [] }\ngoal = { command = \"TYPE A.TXT\", before = [\"COPY CON A.TXT\", \"x\"] }\n");
// A directory is a complete goal by itself, but `before` leads up to a command and here there is
// none.
const std::string before_alone =
    with_dos("a = { files = [] }\ngoal = { before = [\"DIR\"], directory = \"A:\\\\\" }\n");
const std::string first_alone = with_dos("a = { files = [] }\ngoal = { first = [\"DIR\"], directory = \"A:\\\\\" }\n");
const std::string first_unknown =
    with_dos("a = { files = [] }\ngoal = { first = [\"FROBNICATE\"], command = \"DIR\" }\n");
// DATE is a real command but stops to ask for a new date, so the goal command could not follow it.
const std::string first_waits = with_dos("a = { files = [] }\ngoal = { first = [\"DATE\"], command = \"DIR\" }\n");
// VER prints its line and returns to the prompt, so the empty answer, a bare Enter, has no
// question to go to.
const std::string after_unasked = with_dos("a = { files = [] }\ngoal = { command = \"VER\", after = [\"\"] }\n");
const std::string output_alone =
    with_dos("a = { files = [] }\ngoal = { output = \"paused\", directory = \"A:\\\\\" }\n");
const std::string output_word = with_dos("a = { files = [] }\ngoal = { command = \"DIR\", output = \"held\" }\n");
// 14 lines of TYPE, a blank row and the prompt fit the 15 rows from row 10: nothing to pause.
const std::string output_fits = with_dos("a = { files = [{ path = \"A.TXT\", text = \"" + [] {
  std::string t;
  for (int i = 0; i < 13; ++i) t += "x\\n";
  return t;
}() + "\" }] }\ngoal = { command = \"TYPE A.TXT\", output = \"paused\" }\n");

INSTANTIATE_TEST_SUITE_P(
    Check, PracticeMistakes,
    ::testing::Values(
        Mistake{"long_name", long_name.c_str(), Severity::error, 8,
                "\"LONGFILENAME.TXT\" in \"LONGFILENAME.TXT\" is not an 8.3 name"},
        Mistake{"forbidden", forbidden.c_str(), Severity::error, 8, "\"A+B.TXT\" in \"A+B.TXT\" is not an 8.3 name"},
        Mistake{"small_cyrillic", small_cyrillic.c_str(), Severity::error, 8, "is not an 8.3 name as DOS shows it"},
        Mistake{"no_folder", no_folder.c_str(), Severity::error, 8, "the folder DOCS comes first"},
        Mistake{"too_full", too_full.c_str(), Severity::error, 7, "its disks cannot be stored"},
        Mistake{"bad_command", bad_command.c_str(), Severity::error, 7, "\"FROBNICATE\" is not a command DOS runs"},
        Mistake{"no_goal", no_goal.c_str(), Severity::error, 7, "a practice frame needs a `goal`"},
        Mistake{"empty_goal", empty_goal.c_str(), Severity::error, 8, "the goal says nothing to do"},
        Mistake{"fresh_alone", fresh_alone.c_str(), Severity::error, 8, "`fresh` needs the frame's own disks"},
        Mistake{"no_dos", no_dos.c_str(), Severity::error, 2, "needs a `[frame.dos]` table"},
        Mistake{"dos_elsewhere", dos_elsewhere.c_str(), Severity::warning, 6, "does not read `dos`"},
        Mistake{"waits", waits.c_str(), Severity::warning, 7, "waits for more input"},
        Mistake{"drive_b", drive_b.c_str(), Severity::error, 7, "its goal is on drive B:"},
        Mistake{"beyond_f9", beyond_f9.c_str(), Severity::warning, 7, "F9 (the goal command) does not reach the goal"},
        Mistake{"before_waits", before_waits.c_str(), Severity::error, 7, "DOS still waits for more input"},
        Mistake{"before_alone", before_alone.c_str(), Severity::error, 9, "goal before comes with the goal `command`"},
        Mistake{"first_alone", first_alone.c_str(), Severity::error, 9, "goal first comes with the goal `command`"},
        Mistake{"first_unknown", first_unknown.c_str(), Severity::error, 7,
                "the command first \"FROBNICATE\" is not a command DOS runs"},
        Mistake{"first_waits", first_waits.c_str(), Severity::error, 7, "the command first \"DATE\" waits"},
        Mistake{"after_unasked", after_unasked.c_str(), Severity::error, 7, "asks nothing by the time F9"},
        Mistake{"output_alone", output_alone.c_str(), Severity::error, 9, "the output of the goal `command`"},
        Mistake{"output_word", output_word.c_str(), Severity::error, 9, "\"paused\" or \"stopped\""},
        Mistake{"output_fits", output_fits.c_str(), Severity::error, 7,
                "writes 15 rows, which fit the 15 rows of DOS"}),
    [](const ::testing::TestParamInfo<Mistake>& mistake) { return std::string(mistake.param.name); });

}  // namespace
}  // namespace zeft::course
