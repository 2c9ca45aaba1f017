// Opening the data sets, the learner record, the screen set-up and the hand-over to another
// program.
#pragma once

#include <string>

#include "engine/engine.h"

namespace zeft::engine {

// Opens the other data set and toggles data_set (0 -> part-2 files, 1 -> part-1 files). A missing
// course file is a CourseError.
void open_data_set(Engine& e);
// next_frame -= 500, then open_data_set.
void switch_data_set(Engine& e);
// The learner file NAME of the course folder: a plain file of its own (RecordFile::OwnFile).
platform::RecordFile learner_file_of(const std::filesystem::path& course_folder);
// The one sentence for a learner file that the course may not use; empty for any other status.
std::string refusal_of_learner_file(platform::RecordStatus status);
// The sentence for a learner file that is there but cannot be read.
std::string unreadable_learner_file();
// Reads record 1 of NAME into saved_frame, display_mode and learner_name, then marks it on disk
// with display_mode 2 (keeping the value read). A missing or short NAME reads as a first run:
// display_mode 2, saved_frame 0, a blank name. A NAME that is a link, has other names or is far
// too large is a CourseError, and is left as it is. With mark_when_shown the mark is only made due
// (mark_pending) and written by write_pending_mark.
void read_learner_record(Engine& e);
// Writes the mark of read_learner_record if it is still due; any other write of the record also
// settles it.
void write_pending_mark(Engine& e);
// Writes saved_frame, display_mode and learner_name into record 1 of NAME.
void write_learner_record(Engine& e);
// saved_frame = current_frame (+500 in the part-2 data set); the record written with display_mode 2.
void save_on_leave(Engine& e);
void screen_setup(Engine& e);
// Writes nothing; replaces the running program by `name` (never returns).
[[noreturn]] void run_program(Engine& e, const std::string& name);

}  // namespace zeft::engine
