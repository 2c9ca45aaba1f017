/*
 * Feeds small topic sources held in the test through the reader and the compiler, then checks the
 * frame, text and hint files in memory, by field and in places by byte. One fixture of two frames
 * serves both the record test and the layout test, and a generated source covers a text too long
 * for one record. The learner file is tested separately, on disk in a scratch folder.
 */
#include "course_compiler.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "course_data/course_records.h"
#include "platform/code_page.h"
#include "source_reader.h"

namespace zeft::course {
namespace {

using course_data::FrameRecord;
using course_data::HintRecord;
using course_data::MessageRecord;

// Reader errors are recorded as test failures, yet the set is still returned and the calling test
// runs on.
DataSet read_source(int part, std::string_view text) {
  DataSet set;
  set.part = part;
  Diagnostics d;
  read_topic_source(set, "topic.toml", text, d);
  EXPECT_FALSE(d.has_errors());
  return set;
}

DataSetImage compile(const DataSet& set) {
  Diagnostics d;
  DataSetImage image = compile_data_set(set, d);
  EXPECT_FALSE(d.has_errors());
  return image;
}

// Record numbers count from 1, so n = 7 starts 6 * length bytes in. subspan does not check its
// range: n must be at least 1 and the file must hold n whole records.
platform::RecordView record(std::vector<std::uint8_t>& file, std::size_t length, int n) {
  return platform::RecordView(std::span<std::uint8_t>(file).subspan(static_cast<std::size_t>(n - 1) * length, length));
}

// The higher number comes first here, which lets the layout test tell frame order from source
// order. Frame 7's on_wrong and frame 3's first choice carry identical feedback, which the
// stored-once check needs.
constexpr std::string_view two_frames = R"(
[[frame]]
number = 7
type = 32
mode = "answer"
clear = "Y"
background = 3
input = { row = 20, col = 30 }
topic = 5
answer = "DIR"
hint = { row = 24, col = 50, colour = 14, text = "DIR - оглавление" }
text = 'x'
on_right = { goto = "part2:78", tune = "right", feedback = [
    { row = 22, col = 5, colour = "yellow", text = "Верно!" },
    { row = 23, col = 5, colour = "grey", text = "Дальше." },
] }
on_wrong = { goto = 7, tune = "wrong", feedback = [{ row = 22, col = 5, colour = "light-red", text = "Нет." }] }

[[frame]]
number = 3
mode = "menu"
input = { row = 10, col = 20 }
topic = 5
menu_answer = 2
choice = [
    { goto = 7, feedback = [{ row = 22, col = 5, colour = "light-red", text = "Нет." }] },
    { goto = 4 },
]
)";

TEST(Compiler, FillsEveryFieldOfTheFrameRecord) {
  DataSetImage image = compile(read_source(1, two_frames));
  // The highest frame number sets the size: only two frames are given, but numbers 1 to 7 each
  // take a record.
  ASSERT_EQ(image.frames.size(), 7 * course_data::frame_record_length);
  FrameRecord r{record(image.frames, course_data::frame_record_length, 7)};
  EXPECT_EQ(r.topic_frame(), 5);
  EXPECT_EQ(r.text_count(), 1);
  EXPECT_EQ(r.input_row(), 20);
  EXPECT_EQ(r.input_col(), 30);
  // The code joins two values, background 3 * 100 + type 32 = 332, so MOD 100 gives the type back.
  EXPECT_EQ(r.type_code(), 332);
  EXPECT_EQ(r.clear_flag(), 'Y');
  EXPECT_EQ(r.frame_mode(), 'A');
  EXPECT_EQ(r.frame_param(), 3);
  EXPECT_EQ(r.answer_text(), "DIR" + std::string(37, ' '));
  // A jump from part 1 into part 2 is stored as 500 plus the frame number, here 500 + 78, while
  // on_wrong's jump within the part stays a plain 7.
  EXPECT_EQ(r.on_right().target_frame(), 578);
  EXPECT_EQ(r.on_right().message_lines(), 2);
  EXPECT_EQ(r.on_right().tune(), 1);
  EXPECT_EQ(r.on_wrong().target_frame(), 7);
  EXPECT_EQ(r.on_wrong().tune(), 2);
  EXPECT_EQ(r.on_wrong().message_lines(), 1);

  FrameRecord menu{record(image.frames, course_data::frame_record_length, 3)};
  EXPECT_EQ(menu.frame_mode(), '1');
  EXPECT_EQ(menu.frame_param(), 2);
  EXPECT_EQ(menu.menu_answer(), 2);
  EXPECT_EQ(menu.choice(2).target_frame(), 4);
  // With no feedback given, the line count and the record number are both 0, which no stored line
  // can have because records count from 1.
  EXPECT_EQ(menu.choice(2).message_lines(), 0);
  EXPECT_EQ(menu.choice(2).message_record(), 0);
  // The same feedback line is stored once.
  EXPECT_EQ(menu.choice(1).message_record(), r.on_wrong().message_record());

  // Unused numbers are zero records, in the frame and the hint file alike.
  for (int n : {1, 2, 4, 5, 6}) {
    auto bytes = record(image.frames, course_data::frame_record_length, n).bytes();
    EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; })) << "frame " << n;
  }
  ASSERT_EQ(image.hints.size(), 7 * course_data::hint_record_length);
  HintRecord h{record(image.hints, course_data::hint_record_length, 7)};
  EXPECT_EQ(h.hint_colour(), 14);
  EXPECT_EQ(h.hint_row(), 24);
  EXPECT_EQ(h.hint_col(), 50);
  // Compared as code page 866, one byte a character: 16 characters and 4 blanks make 20 bytes.
  EXPECT_EQ(h.hint_text(), platform::to_cp866("DIR - оглавление    "));
  EXPECT_EQ(HintRecord(record(image.hints, course_data::hint_record_length, 3)).hint_row(), 0);
}

TEST(Compiler, LaysOutTextsAndFeedbackInFrameOrder) {
  DataSetImage image = compile(read_source(1, two_frames));
  // Frame 3 (text record 1, its feedback line at 2), then frame 7 (text at 3, its two lines at 4-5;
  // its on_wrong line is frame 3's).
  FrameRecord menu{record(image.frames, course_data::frame_record_length, 3)};
  FrameRecord answer{record(image.frames, course_data::frame_record_length, 7)};
  EXPECT_EQ(menu.text_record(), 1);
  EXPECT_EQ(menu.choice(1).message_record(), 2);
  EXPECT_EQ(answer.text_record(), 3);
  EXPECT_EQ(answer.on_right().message_record(), 4);
  ASSERT_EQ(image.texts.size(), 5 * course_data::text_record_length);

  MessageRecord m{record(image.texts, course_data::text_record_length, 5)};
  EXPECT_EQ(m.msg_row(), 23);
  EXPECT_EQ(m.msg_col(), 5);
  EXPECT_EQ(m.msg_colour(), 7);
  EXPECT_EQ(m.msg_text(), platform::to_cp866("Дальше.") + std::string(72, ' '));
  auto bytes = record(image.texts, course_data::text_record_length, 5).bytes();
  EXPECT_EQ(bytes[5], 0);
  EXPECT_EQ(bytes[85], 0);

  // A frame without text has the text end alone.
  EXPECT_EQ(image.texts[0], course_data::segment_end);
  // Frame 7's text: row 0, column 0, "x", segment end, text end.
  const std::uint8_t* t = &image.texts[2 * course_data::text_record_length];
  EXPECT_EQ(std::vector<std::uint8_t>(t, t + 7), (std::vector<std::uint8_t>{0, 0, 0, 0, 'x', 253, 253}));
}

TEST(Compiler, ALongTextRunsOnAcrossTextRecords) {
  // TOML drops the newline right after the opening quotes, so the first line of letters is row 1,
  // not row 2.
  std::string source = "[[frame]]\nnumber = 1\ntext = '''\n";
  for (int row = 1; row <= 5; ++row) source += std::string(60, static_cast<char>('a' + row)) + "\n";
  source += "'''\n";
  DataSetImage image = compile(read_source(1, source));
  FrameRecord r{record(image.frames, course_data::frame_record_length, 1)};
  // 5 pieces of 4 + 60 + 1 bytes and the text end: 326 bytes, 4 records.
  EXPECT_EQ(r.text_count(), 4);
  ASSERT_EQ(image.texts.size(), 4 * course_data::text_record_length);
  // Five pieces of 65 bytes take offsets 0 to 324, so 324 ends the last piece, 325 ends the text
  // and 326 is already zero filling.
  EXPECT_EQ(image.texts[325], course_data::segment_end);
  EXPECT_EQ(image.texts[324], course_data::segment_end);
  EXPECT_EQ(image.texts[326], 0);
  // The second piece's row field starts at byte 65: row 2 is stored as 1.
  EXPECT_EQ(image.texts[65], 1);
}

TEST(Compiler, DeliversALearnerFileOnlyWhereThereIsNone) {
  const auto folder = std::filesystem::temp_directory_path() / ("zeft_course_name_" + std::to_string(::getpid()));
  // A folder left by an earlier run could already hold NAME, and the first delivery must find
  // none.
  std::filesystem::remove_all(folder);
  bool written = false;
  ASSERT_EQ(deliver_learner_file(folder, written), "");
  EXPECT_TRUE(written);
  std::ifstream in(folder / "NAME", std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(bytes.size(), 128u);
  course_data::LearnerRecord record{platform::RecordView(bytes)};
  EXPECT_EQ(record.saved_frame(), 0);
  EXPECT_EQ(record.display_mode(), 2);
  EXPECT_EQ(record.learner_name(), std::string(30, ' '));

  {
    // The inner block closes the stream, so the text is on disk before the second delivery looks
    // at the folder.
    std::ofstream progress(folder / "NAME", std::ios::binary);
    progress << "a learner's place";
  }
  // The flag is still true from the first delivery, so the check below passes only if this call
  // sets it to false.
  ASSERT_EQ(deliver_learner_file(folder, written), "");
  EXPECT_FALSE(written);
  std::ifstream again(folder / "NAME");
  std::string kept;
  std::getline(again, kept);
  EXPECT_EQ(kept, "a learner's place");
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace zeft::course
