#include "part1/practice_disks.h"

#include <memory>
#include <string>

#include "course_data/course_records.h"
#include "engine/record_reads.h"
#include "part1/course_dos_clock.h"
#include "platform/plain_file.h"

namespace zeft::part1 {
namespace {

// The whole file, its size judged before any of it is read.
std::string read_whole(const std::filesystem::path& path, const std::string& name) {
  platform::PlainFileRules rules;
  rules.size_limit = course_data::course_file_size_limit;
  platform::PlainFileRead found = platform::read_plain_file(path, rules, 0, platform::whole_rest);
  switch (found.status) {
    case platform::PlainFileStatus::ok:
      return std::move(found.bytes);
    case platform::PlainFileStatus::too_large:
      throw engine::CourseError(engine::too_large_course_file(name));
    case platform::PlainFileStatus::missing:
    case platform::PlainFileStatus::not_plain:
      throw engine::CourseError("Файл курса " + name + " не найден.");
    default:
      throw engine::CourseError("Файл курса " + name + " не удалось прочитать.");
  }
}

}  // namespace

course_data::PracticeFrame read_practice_frame(engine::Engine& e) {
  const std::string name = course_data::practice_files[e.data_set == 1 ? 1 : 0];
  const std::string bytes = read_whole(e.machine.directory / name, name);
  // Only this frame's disks are decoded: the whole course's would take megabytes.
  auto decoded = course_data::decode_practice_frame(bytes, e.next_frame);
  // The reason is for the course tool; the learner is told the file is damaged.
  if (!decoded.value) throw engine::CourseError("Файл курса " + name + " испорчен.");
  const course_data::PracticeFrame* frame = course_data::find_practice_frame(*decoded.value, e.next_frame);
  if (frame == nullptr)
    throw engine::CourseError("Файл курса " + name + ": нет упражнения кадра " + std::to_string(e.next_frame) + ".");
  return *frame;
}

void prepare_practice(engine::Engine& e, dos::Session& practice, const course_data::PracticeFrame& frame) {
  if (!practice.clock) practice.clock = std::make_unique<CourseDosClock>(e.machine.clock);
  if (!practice.machine || (frame.disks && frame.fresh_disks)) {
    practice.machine = std::make_unique<dos::Machine>(*practice.clock, frame.disks.value_or(dos::DiskSetup{}));
  }
}

}  // namespace zeft::part1
