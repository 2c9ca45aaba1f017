// The name frame: the learner types a name; a returning learner (the name the learner record
// holds) is offered to resume at the saved frame, anyone else is greeted.
#include <string>

#include "course_data/course_records.h"
#include "engine/course_rules.h"
#include "engine/data_sets.h"
#include "engine/engine.h"
#include "engine/key_input.h"
#include "engine/layout_note.h"
#include "engine/line_input.h"
#include "engine/rendering.h"
#include "part1/handlers.h"
#include "platform/code_page.h"
#include "platform/plain_file.h"
#include "platform/record_file.h"

namespace zeft::part1 {
namespace {

using platform::to_cp866;

constexpr int name_room = engine::name_width;

const std::string& anonymous_name() {
  static const std::string name = to_cp866("  ИНКОГНИТО  ");
  return name;
}

// A saved frame names a frame of the part-1 data set, or 500 + a frame of the part-2 data set.
// It is a place to resume only when that frame exists in its frame file: a record that never went
// through a leave frame holds 0, and a record from another course may name frames beyond its end.
bool resumable(const engine::Engine& e, int saved_frame) {
  if (saved_frame < 1 || saved_frame > 1000) return false;
  const int data_set = saved_frame > 500 ? 1 : 0;
  const int frame = saved_frame - 500 * data_set;
  const platform::RecordFile frames(e.machine.directory / course_data::data_set_files[data_set].frame_file,
                                    course_data::frame_record_length, platform::read_plain_file);
  return frame <= frames.record_count();
}

// The saved frame in the numbering of the data set that is open now (numbers above 500 name the
// other set).
int as_next_frame(const engine::Engine& e, int saved_frame) {
  if (e.data_set == 0) return saved_frame;
  return saved_frame > 500 ? saved_frame - 500 : saved_frame + 500;
}

// Re-reads saved_frame and the stored name from the learner file; display_mode of this run stays.
// A record that cannot be read counts as one that holds nobody.
std::string reread_learner_record(engine::Engine& e) {
  if (e.name_file.record_length() != course_data::learner_record_length) {
    e.name_file = engine::learner_file_of(e.machine.directory);
  }
  if (e.name_file.read(1) != platform::RecordStatus::ok) {
    e.saved_frame = 0;
    return std::string(course_data::LearnerRecord::name_width, ' ');
  }
  const course_data::LearnerRecord record = e.learner();
  e.saved_frame = record.saved_frame();
  return record.learner_name();
}

// Asks a recognised learner whether to resume; sets next_frame.
void offer_resume(engine::Engine& e) {
  static const std::string remembered = to_cp866("    Я Вас помню     ");
  static const std::string question = to_cp866("Хотите продолжить предыдущий сеанс работы ?         (Y-Да,N-Нет)?   ");
  static const std::string refusal = to_cp866("Отвечайте Y-Да,N-Нет");
  auto& screen = e.screen();

  screen.locate(20, 8);
  screen.set_foreground(7);
  screen.print(remembered);
  screen.print(e.learner_name);
  screen.new_line();
  bool note_shown = false;
  for (;;) {
    screen.locate(21, 8);
    screen.print(question);
    // The hot keys do not work here: Esc and the function keys are wrong answers like any other.
    engine::flush_keys(e);
    e.key = e.keyboard().wait_key();
    const platform::KeyCode& key = e.key;
    if (key.size() == 1 && static_cast<unsigned char>(key[0]) >= 32 && static_cast<unsigned char>(key[0]) <= 125) {
      screen.print(key);
    }
    if (key == "Y" || key == "y" || key == "N" || key == "n") {
      if (note_shown) engine::clear_status_line(e);
      const bool resume = key == "Y" || key == "y";
      e.next_frame = resume && resumable(e, e.saved_frame) ? as_next_frame(e, e.saved_frame) : engine::new_start_frame;
      return;
    }
    e.speaker().beep();
    screen.locate(24, 1);
    screen.print(refusal);
    engine::note_refused_key(e, key, note_shown);
  }
}

void greet(engine::Engine& e) {
  static const std::string hello = to_cp866("Хэлло ");
  static const std::string pleased = to_cp866("! Мне очень  приятно ! ");
  auto& screen = e.screen();
  screen.locate(22, 9);
  screen.print(hello);
  screen.print(e.learner_name);
  screen.print(pleased);
  e.next_frame = engine::new_start_frame;
}

}  // namespace

void ask_name(engine::Engine& e) {
  const course_data::FrameRecord frame = e.frame();
  engine::LineEdit name = engine::line_input(e, {frame.input_row(), frame.input_col(), name_room});
  // The first Esc or F7 does not leave the name field: the input goes on where it stopped, and a
  // second one ends it with what has been typed.
  if (e.left_the_frame()) engine::line_input_more(e, name);
  const std::string& typed = name.input_line;

  if (typed.empty() || e.skip_flag == 1) {
    // The anonymous name is never compared with the record.
    e.learner_name = anonymous_name();
    greet(e);
    return;
  }

  const std::string stored = reread_learner_record(e);
  e.learner_name = typed;
  std::string candidate = typed.substr(0, course_data::LearnerRecord::name_width);
  candidate.resize(course_data::LearnerRecord::name_width, ' ');
  if (stored == candidate) {
    offer_resume(e);
    return;
  }
  greet(e);
}

}  // namespace zeft::part1
