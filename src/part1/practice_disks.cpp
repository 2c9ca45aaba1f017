#include "part1/practice_disks.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/course_records.h"
#include "part1/course_dos_clock.h"

namespace zeft::part1 {
namespace {

// Far above what 112 entries on two 360 KB disks per frame can take for a whole course.
constexpr std::streamsize max_practice_file_bytes = 64L * 1024 * 1024;

std::string read_whole(const std::filesystem::path& path, const std::string& name) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) throw engine::CourseError("Файл курса " + name + " не найден.");
  std::ifstream in(path, std::ios::binary);
  std::string bytes;
  if (in) {
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  if (!in.good() && !in.eof()) throw engine::CourseError("Файл курса " + name + " не удалось прочитать.");
  if (static_cast<std::streamsize>(bytes.size()) > max_practice_file_bytes)
    throw engine::CourseError("Файл курса " + name + " слишком велик.");
  return bytes;
}

}  // namespace

dos::PracticeFrame read_practice_frame(engine::Engine& e) {
  const std::string name = engine::practice_files[e.data_set == 1 ? 1 : 0];
  const std::string bytes = read_whole(e.machine.directory / name, name);
  // Only this frame's disks are decoded: the whole course's would take megabytes.
  auto decoded = dos::decode_practice_frame(bytes, e.next_frame);
  // The reason is for the course tool; the learner is told the file is damaged.
  if (!decoded.value) throw engine::CourseError("Файл курса " + name + " испорчен.");
  const dos::PracticeFrame* frame = dos::find_practice_frame(*decoded.value, e.next_frame);
  if (frame == nullptr)
    throw engine::CourseError("Файл курса " + name + ": нет упражнения кадра " + std::to_string(e.next_frame) + ".");
  return *frame;
}

dos::Session& practice_session(engine::Engine& e, const dos::PracticeFrame& frame) {
  if (!e.dos_session) {
    e.dos_session = std::make_shared<dos::Session>();
    e.dos_session->clock = std::make_unique<CourseDosClock>(e.machine.clock);
  }
  dos::Session& session = *e.dos_session;
  if (!session.machine || (frame.disks && frame.fresh_disks)) {
    session.machine = std::make_unique<dos::Machine>(*session.clock, frame.disks.value_or(dos::DiskSetup{}));
  }
  return session;
}

}  // namespace zeft::part1
