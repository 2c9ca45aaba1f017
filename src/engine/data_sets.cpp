#include "engine/data_sets.h"

#include <cstdlib>

#include "engine/frame_numbers.h"
#include "engine/record_reads.h"
#include "platform/durable_file.h"
#include "platform/plain_file.h"
#include "platform/save_shield.h"

namespace zeft::engine {

namespace {

constexpr int welcome_due = 2;  // display_mode on disk: the next part-1 start shows the welcome screen
std::string unwritable_learner_file() {
  return std::string("Файл ученика ") + course_data::learner_file_name + " не удалось записать.";
}

platform::RecordFile& learner_file(Engine& e) {
  if (e.name_file.record_length() != course_data::learner_record_length)
    e.name_file = learner_file_of(e.machine.directory);
  return e.name_file;
}

[[noreturn]] void refuse_learner_file(platform::RecordStatus status, const char* otherwise) {
  const std::string refusal = refusal_of_learner_file(status);
  throw CourseError(refusal.empty() ? otherwise : refusal);
}

// Writes the record with display_mode `mode_on_disk`, keeping the engine's own value.
void write_learner_record_as(Engine& e, int mode_on_disk) {
  const int real_mode = e.display_mode;
  e.display_mode = mode_on_disk;
  try {
    write_learner_record(e);
  } catch (...) {
    e.display_mode = real_mode;
    throw;
  }
  e.display_mode = real_mode;
}

}  // namespace

platform::RecordFile learner_file_of(const std::filesystem::path& course_folder) {
  return platform::RecordFile(course_folder / course_data::learner_file_name, course_data::learner_record_length,
                              platform::read_plain_file,
                              platform::RecordFile::OwnFile{course_data::learner_file_size_limit});
}

std::string refusal_of_learner_file(platform::RecordStatus status) {
  const std::string name = course_data::learner_file_name;
  switch (status) {
    // The course would otherwise read, and copy into a new NAME, a file that is not the learner's.
    case platform::RecordStatus::symbolic_link:
      return "Файл ученика " + name + " — ссылка на другой файл; курс работает только с обычным файлом " + name + ".";
    // A replacement would leave the other names with the old record.
    case platform::RecordStatus::hard_link:
      return "У файла ученика " + name +
             " есть другие имена (жёсткие ссылки); курс работает только с отдельным файлом " + name + ".";
    case platform::RecordStatus::too_large:
      return "Файл " + name + " больше " + std::to_string(course_data::learner_file_size_limit / 1024) +
             " КБ — это не файл ученика.";
    default:
      return {};
  }
}

std::string unreadable_learner_file() {
  return std::string("Файл ученика ") + course_data::learner_file_name + " не удалось прочитать.";
}

void open_data_set(Engine& e) {
  const int opening = e.data_set == 0 ? 1 : 0;
  const course_data::DataSetFiles& names = course_data::data_set_files[opening];
  const auto& dir = e.machine.directory;
  // All three are checked before any is replaced, so a failure leaves the open set as it was.
  platform::RecordFile frames = open_course_file(dir / names.frame_file, course_data::frame_record_length);
  platform::RecordFile texts = open_course_file(dir / names.text_file, course_data::text_record_length);
  platform::RecordFile hints = open_course_file(dir / names.hint_file, course_data::hint_record_length);
  e.frame_file = std::move(frames);
  e.text_file = std::move(texts);
  e.hint_file = std::move(hints);
  e.data_set = opening;
}

void switch_data_set(Engine& e) {
  e.next_frame -= other_data_set_offset;
  open_data_set(e);
}

void read_learner_record(Engine& e) {
  platform::RecordFile& file = learner_file(e);
  const platform::RecordStatus status = file.read(1);
  bool marked_on_disk = false;
  switch (status) {
    case platform::RecordStatus::ok: {
      const LearnerRecord record = e.learner();
      marked_on_disk = record.display_mode() == welcome_due;
      e.saved_frame = record.saved_frame();
      e.display_mode = record.display_mode();
      e.learner_name = record.learner_name();
      // A display mode the course never writes reads as a first run: the display is asked again.
      if (e.display_mode < 0 || e.display_mode > welcome_due) e.display_mode = welcome_due;
      break;
    }
    case platform::RecordStatus::missing:
    case platform::RecordStatus::past_end:
      // No record yet: a first run. The file is made by the write below.
      e.saved_frame = 0;
      e.display_mode = welcome_due;
      e.learner_name = std::string(LearnerRecord::name_width, ' ');
      break;
    default:
      refuse_learner_file(status, unreadable_learner_file().c_str());
  }
  // A record that holds the mark already (a new learner's NAME as delivered, or one left by a run
  // that ended without a hand-over) would be written back byte for byte, with two flushes to the
  // disk: only whether it could be written is asked, as cheaply as the folder answers it.
  if (marked_on_disk) {
    if (!platform::file_replaceable(file.path())) throw CourseError(unwritable_learner_file());
    return;
  }
  if (e.mark_when_shown) {
    e.mark_pending = true;
  } else {
    write_learner_record_as(e, welcome_due);
  }
}

void write_pending_mark(Engine& e) {
  if (e.mark_pending) write_learner_record_as(e, welcome_due);
}

void write_learner_record(Engine& e) {
  // Any write of the record takes the place of a mark still due.
  e.mark_pending = false;
  platform::RecordFile& file = learner_file(e);
  LearnerRecord record = e.learner();
  record.set_saved_frame(e.saved_frame);
  record.set_display_mode(e.display_mode);
  record.set_learner_name(e.learner_name);
  // An end signal that comes meanwhile (a closed terminal sends two) waits for the write.
  const platform::SaveShield shield;
  if (const platform::RecordStatus status = file.write(1, platform::replace_file_durably);
      status != platform::RecordStatus::ok) {
    refuse_learner_file(status, unwritable_learner_file().c_str());
  }
}

void save_on_leave(Engine& e) {
  e.saved_frame = e.current_frame + (e.data_set == 1 ? other_data_set_offset : 0);
  write_learner_record_as(e, welcome_due);
}

void screen_setup(Engine& e) {
  auto& screen = e.screen();
  screen.select_text_mode();
  screen.set_colours(7, 0);
  screen.set_border(0);
  e.back_colour = 0;
  screen.clear();
  e.input_colour = 15;
  e.mark_colour = 23;
  if (e.display_mode == 0) {
    e.input_colour = 2;
    e.mark_colour = 28;
  }
  e.line_row.fill(0);
  e.line_col.fill(0);
}

void run_program(Engine& e, const std::string& name) {
  write_pending_mark(e);
  e.machine.programs.replace(name);
  std::abort();  // a replacement never comes back
}

}  // namespace zeft::engine
