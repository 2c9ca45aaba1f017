/*
 * Checks how the engine opens its course files, keeps the learner record in NAME, sets up the
 * screen and hands over to another program. The tests call the engine functions directly and
 * compare the Engine fields with what is on disk. The two can differ on purpose: after a read,
 * memory keeps the display mode found while the file already holds 2. Since open_data_set moves to
 * the other set, a test first sets data_set to the one it does not want.
 */
#include "engine/data_sets.h"

#include "engine_fixture.h"

namespace zeft::engine {
namespace {

class DataSets : public EngineTest {
 protected:
  // Unlike start(), this opens no data set and runs no screen_setup. Frame 1 has a different text
  // in each part, so a drawn row tells which set was read. The emplace gives a loop pass new
  // Engine fields, but the machine and its screen live on between calls.
  Engine& fresh(Part part = Part::one) {
    course.part1(1).text = {{1, 1, "part 1"}};
    course.part2(1).text = {{1, 1, "part 2"}};
    course.write();
    engine.emplace(machine.machine(), part);
    return *engine;
  }
};

TEST_F(DataSets, OpenDataSetTogglesBetweenTheTwoSets) {
  Engine& e = fresh();
  e.data_set = 1;
  open_data_set(e);
  EXPECT_EQ(e.data_set, 0);
  EXPECT_EQ(e.frame_file.path().filename(), "PC2DR1");
  EXPECT_EQ(e.text_file.path().filename(), "PC2SCN1");
  EXPECT_EQ(e.hint_file.path().filename(), "PC2REF1");
  EXPECT_EQ(e.frame_file.record_length(), 70u);
  EXPECT_EQ(e.text_file.record_length(), 86u);
  EXPECT_EQ(e.hint_file.record_length(), 23u);

  // A number above 500 names a frame of the other set: 501 becomes frame 1 once part 2 is open.
  e.next_frame = 501;
  switch_data_set(e);
  EXPECT_EQ(e.data_set, 1);
  EXPECT_EQ(e.next_frame, 1);
  load_frame(e);
  EXPECT_EQ(row_text(1), "part 2");
}

TEST_F(DataSets, AMissingCourseFileIsACourseErrorAndTheOpenSetStays) {
  Engine& e = fresh();
  e.data_set = 1;
  open_data_set(e);
  // Only the hint file of part 2 is gone. Its frame and text files still exist, so an open that
  // fails partway must not leave them in place of the part 1 files.
  std::filesystem::remove(dir() / "PC2REF2");
  try {
    open_data_set(e);
    FAIL() << "no error";
  } catch (const CourseError& error) {
    EXPECT_STREQ(error.what(), "Файл курса PC2REF2 не найден.");
  }
  EXPECT_EQ(e.data_set, 0);
  EXPECT_EQ(e.frame_file.path().filename(), "PC2DR1");
}

TEST_F(DataSets, TheLearnerRecordIsReadAndMarkedAtOnce) {
  course.write_learner(530, 1, "ИВАН");
  Engine& e = fresh();
  read_learner_record(e);
  EXPECT_EQ(e.saved_frame, 530);
  EXPECT_EQ(e.display_mode, 1) << "the value read is kept in memory";
  // Code page 866 takes one byte for each letter, so four letters need 26 blanks to make 30.
  EXPECT_EQ(e.learner_name, cp("ИВАН") + std::string(26, ' '));
  const auto disk = learner_on_disk();
  EXPECT_EQ(disk.saved_frame, 530);
  EXPECT_EQ(disk.display_mode, 2);
  EXPECT_EQ(disk.name, e.learner_name);
}

TEST_F(DataSets, ANameIsStoredLeftJustifiedInThirtyCharacters) {
  Engine& e = fresh();
  read_learner_record(e);
  e.learner_name = "PETER";
  e.display_mode = 0;
  write_learner_record(e);
  const std::string bytes = file_bytes("NAME");
  ASSERT_EQ(bytes.size(), 128u);
  // The name fills offsets 4 to 33 of the 128-byte record.
  EXPECT_EQ(bytes.substr(4, 30), "PETER" + std::string(25, ' '));
  e.learner_name = std::string(35, 'L');
  write_learner_record(e);
  // Reading 31 bytes takes in offset 34, the first one after the name: five of the 35 letters are
  // dropped and none spills over.
  EXPECT_EQ(file_bytes("NAME").substr(4, 31), std::string(30, 'L') + '\0');
}

TEST_F(DataSets, AMissingOrShortNameFileReadsAsAFirstRunAndIsCreated) {
  for (const bool short_file : {false, true}) {
    std::filesystem::remove(dir() / "NAME");
    if (short_file) {
      // 50 bytes are fewer than the 128 of a record, so none of them may be taken for a field.
      std::ofstream(dir() / "NAME", std::ios::binary) << std::string(50, 'z');
    }
    Engine& e = fresh();
    // A stale value, to show that a first run sets the frame to 0 and does not just leave it
    // alone.
    e.saved_frame = 99;
    read_learner_record(e);
    EXPECT_EQ(e.display_mode, 2) << short_file;
    EXPECT_EQ(e.saved_frame, 0);
    EXPECT_EQ(e.learner_name, std::string(30, ' '));
    const auto disk = learner_on_disk();
    EXPECT_EQ(disk.display_mode, 2);
    EXPECT_EQ(disk.saved_frame, 0);
    EXPECT_EQ(file_bytes("NAME").size(), 128u);
  }
}

TEST_F(DataSets, ADisplayModeTheCourseNeverWritesReadsAsAFirstRun) {
  // Mode 7 is replaced by 2, but the saved frame 12 beside it is still used.
  course.write_learner(12, 7, "X");
  Engine& e = fresh();
  read_learner_record(e);
  EXPECT_EQ(e.display_mode, 2);
  EXPECT_EQ(e.saved_frame, 12);
}

TEST_F(DataSets, WritesKeepTheReservedBytesOfTheRecord) {
  std::string record(128, '\0');
  // Each byte after the name holds its own offset, so a cleared or shifted byte would show.
  for (std::size_t i = 34; i < 128; ++i) record[i] = static_cast<char>(i);
  record += "tail beyond the record";
  std::ofstream(dir() / "NAME", std::ios::binary) << record;
  Engine& e = fresh();
  read_learner_record(e);
  e.saved_frame = 17;
  save_on_leave(e);
  const std::string bytes = file_bytes("NAME");
  EXPECT_EQ(bytes.substr(34), record.substr(34));
}

TEST_F(DataSets, SaveOnLeaveKeepsThePlaceWithTheWelcomeScreenDue) {
  Engine& e = fresh();
  read_learner_record(e);
  e.display_mode = 0;
  e.current_frame = 30;
  e.data_set = 1;
  save_on_leave(e);
  // Frame 30 of data set 1 is saved as 500 + 30; with data set 0 below it is saved as plain 30.
  EXPECT_EQ(e.saved_frame, 530);
  EXPECT_EQ(e.display_mode, 0);
  EXPECT_EQ(learner_on_disk().display_mode, 2);
  EXPECT_EQ(learner_on_disk().saved_frame, 530);
  e.data_set = 0;
  save_on_leave(e);
  EXPECT_EQ(learner_on_disk().saved_frame, 30);
}

TEST_F(DataSets, ANameFileThatCannotBeWrittenIsACourseErrorAndLosesNothing) {
  // A folder where NAME should be: it can be neither read as a record nor replaced.
  std::filesystem::create_directories(dir() / "NAME" / "keep");
  Engine& e = fresh();
  try {
    // Reading is enough to fail here, because the record is written back with its mark straight
    // after the read.
    read_learner_record(e);
    FAIL() << "no error";
  } catch (const CourseError& error) {
    EXPECT_STREQ(error.what(), "Файл ученика NAME не удалось записать.");
  }
  EXPECT_TRUE(std::filesystem::is_directory(dir() / "NAME" / "keep"));
  EXPECT_EQ(e.display_mode, 2) << "the value read stays in memory";
  // A failed write must not leave a temporary file beside NAME.
  for (const auto& entry : std::filesystem::directory_iterator(dir())) {
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
  }
}

TEST_F(DataSets, ScreenSetupFollowsTheDisplayMode) {
  for (const int mode : {0, 1}) {
    Engine& e = fresh();
    e.display_mode = mode;
    // Line positions, colours and a cell are spoiled first, so that the checks pass only if
    // screen_setup resets them.
    e.line_row[4] = 3;
    e.line_col[4] = 3;
    screen().set_colours(3, 5);
    screen().write_cells(1, 1, 'x', 0x35);
    screen_setup(e);
    EXPECT_EQ(e.input_colour, mode == 0 ? 2 : 15);
    EXPECT_EQ(e.mark_colour, mode == 0 ? 28 : 23);
    EXPECT_EQ(e.back_colour, 0);
    EXPECT_EQ(e.line_row[4], 0);
    EXPECT_EQ(e.line_col[4], 0);
    EXPECT_EQ(screen().char_at(1, 1), ' ');
    EXPECT_EQ(attr(1, 1), 7);
    EXPECT_EQ(screen().foreground(), 7);
    EXPECT_EQ(screen().background(), 0);
  }
}

TEST_F(DataSets, RunProgramReplacesTheProgram) {
  Engine& e = fresh();
  // Control does not come back from run_program: the headless machine notes the program name and
  // throws.
  EXPECT_THROW(run_program(e, "ZEFT-2"), platform::ProgramReplaced);
  EXPECT_EQ(machine.programs().replaced_by(), std::vector<std::string>{"ZEFT-2"});
}

}  // namespace
}  // namespace zeft::engine
