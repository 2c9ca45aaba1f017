// The learner file is the one file the course writes, and the one a learner's disk may have
// damaged: whatever NAME holds, reading it gives a usable record (or, for a file far larger than a
// record, a refusal that leaves it alone), marking and writing it keep every byte the course does
// not own, and the record written reads back as written.
#include <string>

#include "byte_reader.h"
#include "engine/data_sets.h"
#include "engine/engine.h"
#include "harnesses.h"
#include "platform/headless/headless_machine.h"
#include "scratch_folder.h"

namespace zeft::fuzz {

namespace {

constexpr std::size_t record_length = course_data::learner_record_length;
// The 30 name characters plus 4 bytes for the two numbers; from offset 34 on, everything must
// survive.
constexpr std::size_t owned_bytes = 34;  // saved_frame, display_mode, learner_name

// A short or missing NAME need only become one record long; its old bytes are not compared.
// Otherwise the length and everything from byte 34 on must match, including bytes past the first
// record.
void expect_kept(const std::string& before, const std::string& after, const char* when) {
  if (before.size() < record_length) {
    if (after.size() != record_length) broken(std::string(when) + ": a short NAME was not made one whole record");
    return;
  }
  if (after.size() != before.size()) broken(std::string(when) + ": NAME changed its length");
  if (after.compare(owned_bytes, std::string::npos, before, owned_bytes, std::string::npos) != 0)
    broken(std::string(when) + ": bytes the course does not own were changed");
}

}  // namespace

void fuzz_learner_record(Input data) {
  ByteReader in(data);
  const std::uint8_t flags = in.u8();
  const int new_saved_frame = static_cast<std::int16_t>(in.u16());
  const int new_display_mode = in.u8() % 3;
  const std::string new_name = in.bytes(in.u8() % 40);
  const std::string name_bytes = in.rest();

  const auto folder = scratch_folder() / "learner";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const auto name_path = folder / course_data::learner_file_name;
  const bool present = (flags & 1) == 0;
  if (present) put_file(name_path, name_bytes);
  const std::string before = present ? name_bytes : std::string();

  platform::HeadlessMachine machine(folder);
  engine::Engine e(machine.machine(), (flags & 2) ? engine::Part::two : engine::Part::one);
  if (before.size() > course_data::learner_file_size_limit) {
    // Far larger than a record: not a learner file, refused and left as it was.
    try {
      engine::read_learner_record(e);
    } catch (const engine::CourseError&) {
      if (file_bytes(name_path) != before) broken("a NAME too large to be a learner file was changed");
      return;
    }
    broken("a NAME too large to be a learner file was read");
  }
  engine::read_learner_record(e);

  if (e.display_mode < 0 || e.display_mode > 2) broken("a display mode outside 0-2 was read");
  if (e.learner_name.size() != course_data::LearnerRecord::name_width) broken("a learner name not 30 characters wide");
  const std::string marked = file_bytes(name_path);
  expect_kept(before, marked, "marking");
  if (course_data::LearnerRecord(platform::RecordView(std::span<std::uint8_t>(
                                     reinterpret_cast<std::uint8_t*>(const_cast<char*>(marked.data())), marked.size())))
          .display_mode() != 2)
    broken("the record on disk is not marked with display mode 2");

  e.saved_frame = new_saved_frame;
  e.display_mode = new_display_mode;
  e.learner_name = new_name;
  engine::write_learner_record(e);
  const std::string written = file_bytes(name_path);
  expect_kept(before, written, "writing");

  platform::HeadlessMachine again(folder);
  engine::Engine reread(again.machine(), engine::Part::one);
  engine::read_learner_record(reread);
  if (reread.saved_frame != new_saved_frame) broken("saved_frame does not read back as written");
  if (reread.display_mode != new_display_mode) broken("display_mode does not read back as written");
  std::string padded = new_name.substr(0, course_data::LearnerRecord::name_width);
  padded.resize(course_data::LearnerRecord::name_width, ' ');
  if (reread.learner_name != padded) broken("the learner name does not read back as written");
}

}  // namespace zeft::fuzz
