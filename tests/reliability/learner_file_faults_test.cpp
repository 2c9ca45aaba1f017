// The learner file survives faults: a writer killed at any moment leaves either the old record or
// the new one, never a torn one; a write that fails at any step keeps the old record and does not
// stand in the way of the next write; two courses run at once in one folder never leave NAME torn.
// The start's mark is written only where it changes the record, and a folder that could not take
// it is still found at the start.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "engine/data_sets.h"
#include "engine/engine.h"
#include "platform/durable_file.h"
#include "platform/headless/headless_machine.h"
#include "platform/plain_file.h"
#include "platform/record_file.h"
#include "temp_folder.h"

namespace zeft::reliability {
namespace {

using platform::DurableStep;

// A whole learner file: record 1 with its three fields, the reserved bytes, and a second record's
// worth of bytes after it that no course owns.
std::string learner_file(int saved_frame, const std::string& name) {
  std::string bytes(256, '\0');
  platform::RecordView view(std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size()));
  course_data::LearnerRecord record(view.sub(0, course_data::learner_record_length));
  record.set_saved_frame(saved_frame);
  record.set_display_mode(saved_frame % 2);
  record.set_learner_name(name);
  for (std::size_t i = 34; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
  return bytes;
}

// Writes `content` by the course's own path: record 1 through a record file.
void write_record(const std::filesystem::path& path, const std::string& content) {
  platform::RecordFile file(path, course_data::learner_record_length, platform::read_plain_file);
  std::copy(content.begin(), content.begin() + course_data::learner_record_length, file.buffer().begin());
  if (file.write(1, platform::replace_file_durably) != platform::RecordStatus::ok) ::_exit(3);
}

pid_t fork_or_fail() {
  const pid_t pid = ::fork();
  if (pid < 0) ADD_FAILURE() << "fork failed";
  return pid;
}

TEST(LearnerFileFaults, AWriterKilledAtAnyMomentLeavesTheOldRecordOrTheNewOne) {
  TempFolder folder;
  const auto path = folder / "NAME";
  const std::string old_file = learner_file(184, "OLD LEARNER");
  const std::string new_file = learner_file(585, "NEW LEARNER");
  std::mt19937 random(20240229);
  std::uniform_int_distribution<int> delay_us(0, 4000);

  int killed_mid_run = 0;
  for (int round = 0; round < 40; ++round) {
    put_file(path, old_file);
    const pid_t writer = fork_or_fail();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
      for (int i = 0;; ++i) write_record(path, i % 2 == 0 ? new_file : old_file);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
    ::kill(writer, SIGKILL);
    int status = 0;
    ::waitpid(writer, &status, 0);
    killed_mid_run += WIFSIGNALED(status) ? 1 : 0;
    const std::string left = file_bytes(path);
    ASSERT_TRUE(left == old_file || left == new_file)
        << "round " << round << ": a torn learner file of " << left.size() << " bytes";
  }
  EXPECT_EQ(killed_mid_run, 40) << "every writer was still writing when it was killed";
}

TEST(LearnerFileFaults, AWriteThatFailsAtAnyStepKeepsTheOldRecordAndTheNextWriteSucceeds) {
  for (const DurableStep step :
       {DurableStep::create_temporary, DurableStep::write, DurableStep::flush, DurableStep::rename}) {
    SCOPED_TRACE(static_cast<int>(step));
    TempFolder folder;
    const auto path = folder / "NAME";
    const std::string old_file = learner_file(184, "OLD LEARNER");
    const std::string new_file = learner_file(585, "NEW LEARNER");
    put_file(path, old_file);

    const auto failed = platform::replace_file_durably(path, new_file, step);
    EXPECT_FALSE(failed.ok);
    EXPECT_NE(failed.error.find(folder.path().string()), std::string::npos)
        << "the message names the file: " << failed.error;
    EXPECT_EQ(file_bytes(path), old_file);

    // The course reads the old record as it was, and its next write goes through.
    platform::HeadlessMachine machine(folder.path());
    engine::Engine e(machine.machine(), engine::Part::one);
    engine::read_learner_record(e);
    EXPECT_EQ(e.saved_frame, 184);
    EXPECT_EQ(e.learner_name.substr(0, 11), "OLD LEARNER");
    e.saved_frame = 585;
    engine::write_learner_record(e);
    EXPECT_EQ(file_bytes(path).substr(course_data::learner_record_length),
              old_file.substr(course_data::learner_record_length))
        << "the bytes after record 1 are kept";
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path())) ++entries;
    EXPECT_EQ(entries, 1u) << "no temporary file is left beside NAME";
  }
}

TEST(LearnerFileFaults, TwoCoursesWritingInOneFolderNeverLeaveNameTorn) {
  TempFolder folder;
  const auto path = folder / "NAME";
  put_file(path, learner_file(4, "BOTH"));

  // Each course writes its learner's record through the engine, again and again, while the other
  // does the same; the test reads NAME all the while.
  auto course = [&](int saved_frame, const char* name) {
    platform::HeadlessMachine machine(folder.path());
    engine::Engine e(machine.machine(), engine::Part::one);
    engine::read_learner_record(e);  // as every start does
    e.learner_name = name;
    for (int i = 0; i < 150; ++i) {
      e.saved_frame = saved_frame;
      e.display_mode = i % 2;
      engine::write_learner_record(e);
    }
    ::_exit(0);
  };
  const pid_t first = fork_or_fail();
  if (first == 0) course(111, "FIRST COURSE");
  const pid_t second = fork_or_fail();
  if (second == 0) course(222, "SECOND COURSE");

  std::set<int> seen;
  int reads = 0;
  auto children_left = 2;
  while (children_left > 0) {
    const std::string bytes = file_bytes(path);
    ++reads;
    ASSERT_GE(bytes.size(), course_data::learner_record_length) << "NAME was seen cut short";
    const int saved_frame = static_cast<std::uint8_t>(bytes[0]) | static_cast<std::uint8_t>(bytes[1]) << 8;
    const std::string name = bytes.substr(4, 30);
    const bool whole = (saved_frame == 4 && name.rfind("BOTH", 0) == 0) ||
                       (saved_frame == 111 && name.rfind("FIRST COURSE ", 0) == 0) ||
                       (saved_frame == 222 && name.rfind("SECOND COURSE ", 0) == 0);
    ASSERT_TRUE(whole) << "a record mixed from two writes: frame " << saved_frame << ", name '" << name << "'";
    seen.insert(saved_frame);
    int status = 0;
    while (children_left > 0 && ::waitpid(-1, &status, WNOHANG) > 0) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a course failed to write NAME";
      --children_left;
    }
  }
  const std::string last = file_bytes(path);
  EXPECT_EQ(last.size(), 256u) << "the bytes after record 1 are still there";
  EXPECT_EQ(last.substr(34), learner_file(4, "BOTH").substr(34)) << "reserved and following bytes are kept";
  EXPECT_GT(reads, 1);
}

// The record as the start marks it: display mode 2, the rest as it was.
std::string marked(std::string file) {
  file[2] = 2;
  file[3] = 0;
  return file;
}

struct MarkCase {
  const char* what;
  int display_mode_on_disk;  // -1: no NAME at all
  bool written;
};

// Marking a record that holds the mark already (a new learner's NAME as delivered, or one left by
// a run that ended by F10 or a signal) would write the same bytes with two flushes to the disk.
TEST(LearnerFileFaults, TheStartWritesItsMarkOnlyWhereItChangesTheRecord) {
  const MarkCase cases[] = {
      {"marked already", 2, false},
      {"colour, after a hand-over", 0, true},
      {"monochrome, after a hand-over", 1, true},
      {"a display mode the course never writes", 7, true},
      {"no NAME yet", -1, true},
  };
  for (const MarkCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    const auto path = folder / "NAME";
    std::string before = learner_file(184, "LEARNER");
    before[2] = static_cast<char>(c.display_mode_on_disk);
    struct stat old_file {};
    if (c.display_mode_on_disk >= 0) {
      put_file(path, before);
      ASSERT_EQ(::stat(path.c_str(), &old_file), 0);
    }
    platform::HeadlessMachine machine(folder.path());
    engine::Engine e(machine.machine(), engine::Part::one);
    engine::read_learner_record(e);
    struct stat now {};
    ASSERT_EQ(::stat(path.c_str(), &now), 0) << "NAME is there after the start";
    const bool replaced = c.display_mode_on_disk < 0 || now.st_ino != old_file.st_ino;
    EXPECT_EQ(replaced, c.written);
    if (c.display_mode_on_disk >= 0) {
      EXPECT_EQ(file_bytes(path), marked(before));
    }
  }
}

// Without a write to find it out, the start still refuses a folder that could not take the next
// save: the learner hears of it before the lesson, not at the first place kept. (As root, which
// may write anywhere, the start runs as nobody.)
TEST(LearnerFileFaults, AMarkedRecordInAFolderThatCannotBeWrittenIsRefusedAtTheStart) {
  TempFolder folder;
  const auto path = folder / "NAME";
  put_file(path, marked(learner_file(184, "LEARNER")));
  ::chmod(path.c_str(), 0644);
  ::chmod(folder.path().c_str(), 0555);
  const pid_t child = fork_or_fail();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(10);
    platform::HeadlessMachine machine(folder.path());
    engine::Engine e(machine.machine(), engine::Part::one);
    try {
      engine::read_learner_record(e);
    } catch (const engine::CourseError& error) {
      ::_exit(std::string(error.what()) == "Файл ученика NAME не удалось записать." ? 0 : 11);
    }
    ::_exit(12);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ::chmod(folder.path().c_str(), 0755);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "status " << status << " (12: the start did not refuse the folder)";
}

}  // namespace
}  // namespace zeft::reliability
