// Bad files end a part program with one clear sentence after the terminal is given back, never with
// garbage on the screen or a crash: every course file missing, empty, cut off in the middle of a
// record, or named beyond its end; and a learner file NAME that is missing, short, unreadable or
// not writable, with nothing that was on disk lost. The programs run whole, through run_part, on
// the headless front-end.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <string>

#include "course_data/course_records.h"
#include "engine/run_part.h"
#include "support/fixture_course.h"
#include "support/headless_frontend.h"
#include "support/part_programs.h"
#include "temp_folder.h"

namespace zeft::reliability {
namespace {

using testing::cp;
using testing::FixtureCourse;

void give_back_root();

struct Outcome {
  int exit_code = -1;
  std::string message;  // what the program wrote on stderr
  int restores = 0;
  std::vector<std::string> replaced_by;  // the programs the run handed over to
};

// A course that runs: home frame 4 (a pause frame leading to 5, with a hint), frame 5 (a pause
// frame leading to 4) in part 1; frames 78 and 79 in part 2; a learner who has been here before.
class BadFiles : public ::testing::Test {
 protected:
  ~BadFiles() override { give_back_root(); }

  BadFiles() : course(folder.path()) {
    auto& home = course.part1(4);
    home.param = 5;
    home.text = {{2, 3, cp("Главная рамка")}};
    home.hint = {14, 24, 50, "подсказка"};
    auto& next = course.part1(5);
    next.param = 4;
    next.text = {{2, 3, cp("Вторая рамка")}};
    auto& drill = course.part2(78);
    drill.param = 79;
    drill.text = {{2, 3, cp("Часть 2")}};
    course.part2(79).param = 78;
  }

  void write_course(int display_mode = 0) {
    course.write();
    course.write_learner(0, display_mode, "Иван");
  }

  Outcome run(engine::Part part, const std::string& keys, const std::function<void(std::size_t)>& on_key = {}) {
    testing::HeadlessFrontend frontend(folder.path());
    frontend.headless.keyboard().type(keys);
    if (on_key) {
      auto count = std::make_shared<std::size_t>(0);
      frontend.headless.keyboard().on_key_taken([count, on_key](const platform::KeyCode&) { on_key((*count)++); });
    }
    ::testing::internal::CaptureStderr();
    Outcome out;
    out.exit_code = engine::run_part(frontend, *testing::new_part_program(part));
    give_back_root();
    out.message = ::testing::internal::GetCapturedStderr();
    out.restores = frontend.restores;
    out.replaced_by = frontend.headless.programs().replaced_by();
    return out;
  }

  TempFolder folder;
  FixtureCourse course;
};

void expect_course_error(const Outcome& out, const std::string& sentence) {
  EXPECT_EQ(out.exit_code, engine::exit_course_error);
  EXPECT_EQ(out.message, sentence + "\n") << "one sentence, and nothing else";
  EXPECT_GE(out.restores, 1) << "the terminal is given back before the sentence";
}

struct CourseFileCase {
  const char* what;
  engine::Part part;
  const char* file;
  enum class Damage { missing, empty, cut_mid_record } damage;
  const char* keys;
  const char* sentence;
};

class BadCourseFile : public BadFiles, public ::testing::WithParamInterface<CourseFileCase> {};

TEST_P(BadCourseFile, EndsTheRunWithOneSentence) {
  const CourseFileCase& c = GetParam();
  write_course();
  const auto path = folder / c.file;
  switch (c.damage) {
    case CourseFileCase::Damage::missing:
      std::filesystem::remove(path);
      break;
    case CourseFileCase::Damage::empty:
      put_file(path, "");
      break;
    case CourseFileCase::Damage::cut_mid_record: {
      // Half of the first record that the run needs is left.
      const std::string bytes = file_bytes(path);
      const std::size_t length = std::string(c.file).rfind("PC2DR", 0) == 0    ? 70
                                 : std::string(c.file).rfind("PC2SCN", 0) == 0 ? 86
                                                                               : 23;
      const std::size_t record = c.part == engine::Part::two && std::string(c.file).rfind("PC2DR", 0) == 0 ? 78
                                 : std::string(c.file).rfind("PC2SCN", 0) == 0                             ? 1
                                                                                                           : 4;
      put_file(path, bytes.substr(0, (record - 1) * length + length / 2));
      break;
    }
  }
  expect_course_error(run(c.part, c.keys), c.sentence);
}

using D = CourseFileCase::Damage;
INSTANTIATE_TEST_SUITE_P(
    EveryFile, BadCourseFile,
    ::testing::Values(
        CourseFileCase{"frames_missing", engine::Part::one, "PC2DR1", D::missing, "", "Файл курса PC2DR1 не найден."},
        CourseFileCase{"texts_missing", engine::Part::one, "PC2SCN1", D::missing, "", "Файл курса PC2SCN1 не найден."},
        CourseFileCase{"hints_missing", engine::Part::one, "PC2REF1", D::missing, "", "Файл курса PC2REF1 не найден."},
        CourseFileCase{"part2_frames_missing", engine::Part::two, "PC2DR2", D::missing, "",
                       "Файл курса PC2DR2 не найден."},
        CourseFileCase{"part2_texts_missing", engine::Part::two, "PC2SCN2", D::missing, "",
                       "Файл курса PC2SCN2 не найден."},
        CourseFileCase{"part2_hints_missing", engine::Part::two, "PC2REF2", D::missing, "",
                       "Файл курса PC2REF2 не найден."},
        CourseFileCase{"frames_empty", engine::Part::one, "PC2DR1", D::empty, "", "Файл курса PC2DR1: нет записи 4."},
        CourseFileCase{"texts_empty", engine::Part::one, "PC2SCN1", D::empty, "", "Файл курса PC2SCN1: нет записи 1."},
        CourseFileCase{"hints_empty_at_f8", engine::Part::one, "PC2REF1", D::empty, "<F8>",
                       "Файл курса PC2REF1: нет записи 4."},
        CourseFileCase{"part2_frames_empty", engine::Part::two, "PC2DR2", D::empty, "",
                       "Файл курса PC2DR2: нет записи 78."},
        CourseFileCase{"frames_cut", engine::Part::one, "PC2DR1", D::cut_mid_record, "",
                       "Файл курса PC2DR1: нет записи 4."},
        CourseFileCase{"texts_cut", engine::Part::one, "PC2SCN1", D::cut_mid_record, "",
                       "Файл курса PC2SCN1: нет записи 1."},
        CourseFileCase{"hints_cut_at_f8", engine::Part::one, "PC2REF1", D::cut_mid_record, "<F8>",
                       "Файл курса PC2REF1: нет записи 4."},
        CourseFileCase{"part2_frames_cut", engine::Part::two, "PC2DR2", D::cut_mid_record, "",
                       "Файл курса PC2DR2: нет записи 78."}),
    [](const auto& param_info) { return std::string(param_info.param.what); });

struct BeyondTheEndCase {
  const char* what;
  std::function<void(FixtureCourse&)> change;
  const char* keys;
  const char* sentence;
};

class RecordBeyondTheEnd : public BadFiles, public ::testing::WithParamInterface<BeyondTheEndCase> {};

TEST_P(RecordBeyondTheEnd, EndsTheRunWithOneSentence) {
  const BeyondTheEndCase& c = GetParam();
  c.change(course);
  write_course();
  expect_course_error(run(engine::Part::one, c.keys), c.sentence);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, RecordBeyondTheEnd,
                         ::testing::Values(BeyondTheEndCase{"frame", [](FixtureCourse& c) { c.part1(5).param = 120; },
                                                            "xx", "Файл курса PC2DR1: нет записи 120."},
                                           BeyondTheEndCase{"frame_of_the_other_data_set",
                                                            [](FixtureCourse& c) { c.part1(5).param = 640; }, "xx",
                                                            "Файл курса PC2DR2: нет записи 140."},
                                           BeyondTheEndCase{"text_record_past_the_last",
                                                            [](FixtureCourse& c) {
                                                              // The stream of the last frame never ends within its own
                                                              // record: the next one would be read, and the file has
                                                              // none.
                                                              c.part1(5).stream = std::string("\x01\x00\x01\x00", 4) +
                                                                                  std::string(82, 'x');
                                                              c.part1(5).text_count = 2;
                                                            },
                                                            "x", "Файл курса PC2SCN1: нет записи 3."}),
                         [](const auto& param_info) { return std::string(param_info.param.what); });

TEST_F(BadFiles, AFeedbackLineBeyondTheTextFileEndsTheRunWithOneSentence) {
  auto& answer = course.part1(5);
  answer.mode = 'A';
  answer.input_row = 20;
  answer.input_col = 10;
  answer.param = 3;
  answer.answer = "DIR";
  answer.on_right = {4, {{22, 5, 2, "Верно!"}}, 1};
  answer.on_wrong = {5, {}, 2};
  write_course();
  // The text file ends before the feedback line's record.
  const std::string texts = file_bytes(folder / "PC2SCN1");
  put_file(folder / "PC2SCN1", texts.substr(0, texts.size() - 86));
  expect_course_error(run(engine::Part::one, "xDIR<Enter>"),
                      "Файл курса PC2SCN1: нет записи " + std::to_string(texts.size() / 86) + ".");
}

TEST_F(BadFiles, APracticeFrameWithoutItsPracticeFileEndsTheRunWithOneSentence) {
  auto& practice = course.part1(5);
  practice.type = 30;
  practice.input_row = 10;
  practice.input_col = 1;
  practice.on_right = {4, {}, 0};
  write_course();
  expect_course_error(run(engine::Part::one, "x"), "Файл курса PC2DOS1 не найден.");
  write_course();
  put_file(folder / "PC2DOS1", "garbage");
  expect_course_error(run(engine::Part::one, "x"), "Файл курса PC2DOS1 испорчен.");
}

// A course data file grown far beyond any course (8 GiB, sparse: it costs no disk) is never read:
// its size is judged first, and the run ends with one sentence, as for a NAME too large.
struct HugeCourseFileCase {
  const char* what;
  engine::Part part;
  const char* file;
  std::function<void(FixtureCourse&)> lead_there;  // to the frame that reads the file, after the first key
};

std::ostream& operator<<(std::ostream& os, const HugeCourseFileCase& c) { return os << c.file; }

class HugeCourseFile : public BadFiles, public ::testing::WithParamInterface<HugeCourseFileCase> {};

void make_practice_frame(testing::Frame& frame) {
  frame.type = 30;
  frame.input_row = 10;
  frame.input_col = 1;
  frame.on_right = {4, {}, 0};
}

TEST_P(HugeCourseFile, IsNeverReadAndEndsTheRunWithOneSentence) {
  const HugeCourseFileCase& c = GetParam();
  if (c.lead_there) c.lead_there(course);
  write_course();
  const auto path = folder / c.file;
  if (!std::filesystem::exists(path)) put_file(path, "");
  std::filesystem::resize_file(path, std::uintmax_t{8} << 30);
  expect_course_error(run(c.part, "x"), std::string("Файл курса ") + c.file + " больше 16 МБ — это не файл курса.");
}

INSTANTIATE_TEST_SUITE_P(EveryFile, HugeCourseFile,
                         ::testing::Values(HugeCourseFileCase{"frames", engine::Part::one, "PC2DR1", {}},
                                           HugeCourseFileCase{"texts", engine::Part::one, "PC2SCN1", {}},
                                           HugeCourseFileCase{"hints", engine::Part::one, "PC2REF1", {}},
                                           HugeCourseFileCase{
                                               "practice", engine::Part::one, "PC2DOS1",
                                               [](FixtureCourse& c) { make_practice_frame(c.part1(5)); }},
                                           HugeCourseFileCase{"part2_frames", engine::Part::two, "PC2DR2", {}},
                                           HugeCourseFileCase{"part2_texts", engine::Part::two, "PC2SCN2", {}},
                                           HugeCourseFileCase{"part2_hints", engine::Part::two, "PC2REF2", {}},
                                           // Part 1 shows the practice frames of part 2's data set (frame 22 there).
                                           HugeCourseFileCase{"part2_practice", engine::Part::one, "PC2DOS2",
                                                              [](FixtureCourse& c) {
                                                                c.part1(4).param = 522;
                                                                make_practice_frame(c.part2(22));
                                                              }}),
                         [](const auto& param_info) { return std::string(param_info.param.what); });

TEST_F(BadFiles, ACourseFileOfExactlyTheLimitIsStillRead) {
  write_course();
  std::filesystem::resize_file(folder / "PC2SCN1", course_data::course_file_size_limit);
  const Outcome out = run(engine::Part::one, "x<hangup>");
  EXPECT_EQ(out.exit_code, engine::exit_ended) << out.message;
}

TEST_F(BadFiles, AnAnswerFieldBeyondItsRowStillWaitsForKeys) {
  // The field cannot show a character, and both answers lead back to the frame: were the line to
  // end at once, the frame would run again and again without reading a key, Esc included.
  auto& answer = course.part1(5);
  answer.mode = 'A';
  answer.input_row = 20;
  answer.input_col = 90;
  answer.param = 0;
  answer.on_right = {5, {}, 0};
  answer.on_wrong = {5, {}, 0};
  write_course();
  testing::HeadlessFrontend frontend(folder.path());
  frontend.headless.keyboard().type("x<Enter><Enter>x<Esc><hangup>");
  const int exit_code = engine::run_part(frontend, *testing::new_part_program(engine::Part::one));
  EXPECT_EQ(exit_code, engine::exit_ended);
  EXPECT_TRUE(frontend.headless.keyboard().script_done()) << "every key was read";
}

// --- The learner file ---

struct LearnerOnDisk {
  int saved_frame;
  int display_mode;
};

LearnerOnDisk learner_on_disk(const std::filesystem::path& name) {
  const std::string bytes = file_bytes(name);
  if (bytes.size() < 4) return {-1, -1};
  auto int16 = [&](std::size_t at) {
    return static_cast<int>(static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[at]) |
                                                      static_cast<std::uint8_t>(bytes[at + 1]) << 8));
  };
  return {int16(0), int16(2)};
}

struct FirstRunCase {
  const char* what;
  std::function<void(const std::filesystem::path&)> make_name;
};

class NameReadAsAFirstRun : public BadFiles, public ::testing::WithParamInterface<FirstRunCase> {};

TEST_P(NameReadAsAFirstRun, ShowsTheWelcomeScreenAndMakesAWholeRecord) {
  write_course();
  const auto name = folder / "NAME";
  std::filesystem::remove(name);
  GetParam().make_name(name);
  auto& first = course.part1(1);
  first.param = 4;
  first.text = {{2, 3, cp("Первая рамка")}};
  course.write();
  // The display question takes "y"; the title screen runs out; frame 1 waits for a key.
  const Outcome out = run(engine::Part::one, "y<wait>x<hangup>");
  EXPECT_EQ(out.exit_code, engine::exit_ended) << out.message;
  EXPECT_EQ(out.message, "");
  const std::string bytes = file_bytes(name);
  ASSERT_EQ(bytes.size(), 128u) << "NAME is one whole learner record again";
  EXPECT_EQ(learner_on_disk(name).display_mode, 2) << "marked while the course runs";
}

INSTANTIATE_TEST_SUITE_P(
    Damaged, NameReadAsAFirstRun,
    ::testing::Values(FirstRunCase{"missing", [](const std::filesystem::path&) {}},
                      FirstRunCase{"empty", [](const std::filesystem::path& p) { put_file(p, ""); }},
                      FirstRunCase{"short", [](const std::filesystem::path& p) { put_file(p, std::string(50, 'z')); }},
                      FirstRunCase{"display_mode_never_written",
                                   [](const std::filesystem::path& p) {
                                     std::string record(128, ' ');
                                     record[0] = 4, record[1] = 0, record[2] = 9, record[3] = 0;
                                     put_file(p, record);
                                   }}),
    [](const auto& param_info) { return std::string(param_info.param.what); });

TEST_F(BadFiles, AnUnreadableNameEndsTheRunWithOneSentenceAndKeepsIt) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file; the folder-as-NAME case covers root";
  write_course();
  const std::string before = file_bytes(folder / "NAME");
  std::filesystem::permissions(folder / "NAME", std::filesystem::perms::none);
  expect_course_error(run(engine::Part::one, "x"), "Файл ученика NAME не удалось прочитать.");
  std::filesystem::permissions(folder / "NAME",
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_EQ(file_bytes(folder / "NAME"), before);
}

TEST_F(BadFiles, AFolderInPlaceOfNameEndsTheRunWithOneSentenceAndIsLeftAlone) {
  write_course();
  std::filesystem::remove(folder / "NAME");
  std::filesystem::create_directories(folder / "NAME" / "keep");
  expect_course_error(run(engine::Part::one, "x"), "Файл ученика NAME не удалось записать.");
  EXPECT_TRUE(std::filesystem::is_directory(folder / "NAME" / "keep"));
}

// A NAME that is not the learner's own file: another file reached through it would be read and its
// bytes copied into a new NAME for anyone to read, another name of it would keep the old record,
// and a file far larger than a record is not a learner file at all. The run ends at once with one
// sentence, and nothing in the folder or elsewhere is touched.
struct ForeignNameCase {
  const char* what;
  std::function<void(const std::filesystem::path& name, const std::filesystem::path& elsewhere)> make;
  const char* sentence;
};

class ForeignName : public BadFiles, public ::testing::WithParamInterface<ForeignNameCase> {};

std::map<std::string, std::string> folder_listing(const std::filesystem::path& folder) {
  std::map<std::string, std::string> listing;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const auto status = std::filesystem::symlink_status(entry.path());
    listing[entry.path().filename().string()] = std::filesystem::is_symlink(status)
                                                    ? "link to " + std::filesystem::read_symlink(entry.path()).string()
                                                : std::filesystem::is_regular_file(status) ? file_bytes(entry.path())
                                                                                           : "special";
  }
  return listing;
}

TEST_P(ForeignName, EndsTheRunWithOneSentenceAndTouchesNothing) {
  const ForeignNameCase& c = GetParam();
  write_course();
  TempFolder other;
  const auto elsewhere = other / "private";
  put_file(elsewhere, file_bytes(folder / "NAME") + "private bytes beyond the record");
  std::filesystem::permissions(elsewhere, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  std::filesystem::remove(folder / "NAME");
  c.make(folder / "NAME", elsewhere);
  const auto before = folder_listing(folder.path());
  const std::string elsewhere_before = file_bytes(elsewhere);

  for (engine::Part part : {engine::Part::one, engine::Part::two}) {
    expect_course_error(run(part, "x"), c.sentence);
    EXPECT_EQ(folder_listing(folder.path()), before);
    EXPECT_EQ(file_bytes(elsewhere), elsewhere_before);
  }
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, ForeignName,
    ::testing::Values(
        ForeignNameCase{"symbolic_link",
                        [](const auto& name, const auto& other) { std::filesystem::create_symlink(other, name); },
                        "Файл ученика NAME — ссылка на другой файл; курс работает только с обычным файлом NAME."},
        ForeignNameCase{"link_to_a_device",
                        [](const auto& name, const auto&) { std::filesystem::create_symlink("/dev/zero", name); },
                        "Файл ученика NAME — ссылка на другой файл; курс работает только с обычным файлом NAME."},
        ForeignNameCase{
            "hard_link", [](const auto& name, const auto& other) { std::filesystem::create_hard_link(other, name); },
            "У файла ученика NAME есть другие имена (жёсткие ссылки); курс работает только с отдельным файлом NAME."},
        ForeignNameCase{"too_large",
                        [](const auto& name, const auto&) {
                          std::string bytes(course_data::learner_file_size_limit + 1, ' ');
                          bytes[2] = 0;  // display mode 0: a record the course could use, were it one
                          put_file(name, bytes);
                        },
                        "Файл NAME больше 64 КБ — это не файл ученика."},
        // Never opened, so the course cannot hang on it; never replaced either.
        ForeignNameCase{"fifo", [](const auto& name, const auto&) { ASSERT_EQ(::mkfifo(name.c_str(), 0600), 0); },
                        "Файл ученика NAME не удалось записать."}),
    [](const auto& param_info) { return std::string(param_info.param.what); });

TEST_F(BadFiles, ANameOfExactlyTheLimitIsStillALearnerFile) {
  write_course();
  std::string bytes = file_bytes(folder / "NAME");
  bytes.resize(course_data::learner_file_size_limit, 'k');
  put_file(folder / "NAME", bytes);
  const Outcome out = run(engine::Part::one, "x<hangup>");
  EXPECT_EQ(out.exit_code, engine::exit_ended) << out.message;
  const std::string after = file_bytes(folder / "NAME");
  ASSERT_EQ(after.size(), bytes.size());
  EXPECT_EQ(after.substr(34), bytes.substr(34)) << "every byte beyond the record's fields is kept";
}

// Makes every write of NAME fail from now on, as a full or read-only disk would: a read-only
// course folder. Root writes into read-only folders, so as root the test takes the part of an
// ordinary user until the run is over (`run` and the fixture's end give root back).
void block_writes_of_name(const std::filesystem::path& folder) {
  using std::filesystem::perms;
  std::filesystem::permissions(folder, perms::owner_read | perms::owner_exec | perms::group_read | perms::group_exec |
                                           perms::others_read | perms::others_exec);
  constexpr uid_t ordinary_user = 65534;
  if (::geteuid() == 0 && ::seteuid(ordinary_user) != 0) {
    ADD_FAILURE() << "as root, the test needs to run as an ordinary user for a while";
  }
}

void give_back_root() {
  if (::getuid() == 0 && ::geteuid() != 0) {
    [[maybe_unused]] const int ignored = ::seteuid(0);
  }
}

// A key callback for `run`: when the first key is taken, keeps NAME as the run has marked it in
// `marked`, then makes every further write of NAME fail.
std::function<void(std::size_t)> block_writes_of_name_at_first_key(const std::filesystem::path& folder,
                                                                   std::string& marked) {
  return [folder, &marked](std::size_t key) {
    if (key != 0) return;
    marked = file_bytes(folder / "NAME");
    block_writes_of_name(folder);
  };
}

TEST_F(BadFiles, ANameThatCannotBeWrittenAtTheStartEndsTheRunAndLosesNothing) {
  write_course();
  const std::string before = file_bytes(folder / "NAME");
  block_writes_of_name(folder.path());
  expect_course_error(run(engine::Part::one, "x"), "Файл ученика NAME не удалось записать.");
  EXPECT_EQ(file_bytes(folder / "NAME"), before);
}

TEST_F(BadFiles, ANameThatCannotBeWrittenAtALeaveFrameEndsTheRunAndLosesNothing) {
  course.part1(5).param = 184;
  auto& leave = course.part1(184);
  leave.param = 4;
  leave.text = {{2, 3, cp("Рамка выхода")}};
  write_course();
  // The disk fails once the run has marked NAME: the leave frame's save cannot be written.
  std::string marked;
  const Outcome out = run(engine::Part::one, "xx", block_writes_of_name_at_first_key(folder.path(), marked));
  expect_course_error(out, "Файл ученика NAME не удалось записать.");
  EXPECT_EQ(file_bytes(folder / "NAME"), marked) << "the record on disk is the one the run had marked";
  EXPECT_EQ(learner_on_disk(folder / "NAME").display_mode, 2);
}

TEST_F(BadFiles, ANameThatCannotBeWrittenAtTheHandOverEndsTheRunAndDoesNotHandOver) {
  course.part1(5).param = 578;
  write_course();
  std::string marked;
  const Outcome out = run(engine::Part::one, "xx", block_writes_of_name_at_first_key(folder.path(), marked));
  expect_course_error(out, "Файл ученика NAME не удалось записать.");
  EXPECT_EQ(file_bytes(folder / "NAME"), marked);
  EXPECT_TRUE(out.replaced_by.empty()) << "part 2 would start on a learner record that was never written";
}

}  // namespace
}  // namespace zeft::reliability
