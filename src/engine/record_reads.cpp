#include "engine/record_reads.h"

#include "course_data/course_records.h"
#include "engine/engine.h"
#include "platform/plain_file.h"

namespace zeft::engine {

std::string course_file_name(const platform::RecordFile& file) { return file.path().filename().string(); }

std::string too_large_course_file(const std::string& name) {
  return "Файл курса " + name + " больше " + std::to_string(course_data::course_file_size_limit_mb) +
         " МБ — это не файл курса.";
}

platform::RecordFile open_course_file(const std::filesystem::path& path, std::size_t record_length) {
  platform::RecordFile file(path, record_length, platform::read_plain_file,
                            platform::RecordFile::SharedFile{course_data::course_file_size_limit});
  // The course files are small and nothing changes them during a run: read once, served from memory.
  switch (file.hold()) {
    case platform::RecordStatus::ok:
      return file;
    case platform::RecordStatus::too_large:
      throw CourseError(too_large_course_file(course_file_name(file)));
    default:
      throw CourseError("Файл курса " + course_file_name(file) + " не найден.");
  }
}

void read_course_record(platform::RecordFile& file, long n) {
  switch (file.read(n)) {
    case platform::RecordStatus::ok:
      return;
    case platform::RecordStatus::missing:
      throw CourseError("Файл курса " + course_file_name(file) + " не найден.");
    case platform::RecordStatus::past_end:
      throw CourseError("Файл курса " + course_file_name(file) + ": нет записи " + std::to_string(n) + ".");
    case platform::RecordStatus::io_error:
    // Course data files are read wherever they lie: these only come of a file of one's own.
    case platform::RecordStatus::symbolic_link:
    case platform::RecordStatus::hard_link:
    case platform::RecordStatus::too_large:
      break;
  }
  throw CourseError("Файл курса " + course_file_name(file) + ": запись " + std::to_string(n) + " не читается.");
}

}  // namespace zeft::engine
