// The walk of the whole built course on the part programs themselves. It starts as a learner does
// (part 1, first start, welcome screen, name frame) and goes breadth-first over the frames: each
// reached frame is drawn by the program that shows it, its handler is run with every key script a
// learner could use there (menu digits, Enter, F9 as often as a drill needs, a wrong answer, Y and
// N, the keypad 0 and Ins, Esc and F7; at a DOS practice frame also its goal command, typed), and
// wherever the program moves on, the frame it moves to is reached. Then every frame with content
// must have been reached, every frame must have a way on, every practice frame must be left by
// its goal command and by F9, and each drill lesson, played from its first drill, must leave its
// word whole on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "course_data/course_records.h"
#include "course_data/practice_file.h"
#include "engine/data_sets.h"
#include "engine/engine.h"
#include "engine/frame_loop.h"
#include "engine/rendering.h"
#include "part1/part1_program.h"
#include "part2/part2_program.h"
#include "platform/headless/headless_machine.h"
#include "platform/headless/screen_dump.h"
#include "platform/plain_file.h"
#include "platform/record_file.h"
#include "support/part_programs.h"
#include "support/temp_folder.h"

namespace zeft::course::testing {
namespace {

namespace fs = std::filesystem;
using engine::Engine;
using engine::Part;

const fs::path built_course = ZEFT_COURSE_DIR;

// A frame of a data set (0: part 1, 1: part 2) as one of the two programs shows it.
struct Place {
  int data_set = 0;
  int frame = 0;
  Part program = Part::one;
  auto operator<=>(const Place&) const = default;
};

std::string name_of(int data_set, int frame) {
  return "frame " + std::to_string(frame) + " of part " + std::to_string(data_set + 1);
}
std::string name_of(const Place& p) {
  return name_of(p.data_set, p.frame) + (p.program == Part::two ? " (in ZEFT-2)" : " (in ZEFT-1)");
}

// The frames of a built data set that have content, with their types.
std::map<int, int> frames_with_content(int data_set) {
  platform::RecordFile file(built_course / course_data::data_set_files[data_set].frame_file,
                            course_data::frame_record_length, platform::read_plain_file);
  std::map<int, int> types;
  for (long n = 1; n <= file.record_count(); ++n) {
    if (file.read(n) != platform::RecordStatus::ok) break;
    const course_data::FrameRecord record(file.view());
    if (record.text_record() >= 1) types[static_cast<int>(n)] = record.type_code() % 100;
  }
  return types;
}

// A copy of the built course to run in: the programs write NAME, and every run starts from the
// delivered one.
class CourseCopy {
 public:
  CourseCopy() {
    for (const auto& files : course_data::data_set_files)
      for (const char* name : {files.frame_file, files.text_file, files.hint_file})
        fs::copy_file(built_course / name, path() / name);
    for (const char* name : course_data::practice_files) fs::copy_file(built_course / name, path() / name);
  }

  const fs::path& path() const { return folder_.path(); }
  void fresh_learner_file() const {
    fs::copy_file(built_course / course_data::learner_file_name, path() / course_data::learner_file_name,
                  fs::copy_options::overwrite_existing);
  }

 private:
  zeft::testing::TempFolder folder_{"zeft-course-walk"};
};

// Where a run ended: the frame the program moved on to, or nothing when the program was still
// waiting for a key when the script ran out.
struct Outcome {
  int frame_type = 0;
  std::optional<Place> landed;
};

// Opens the data set of `at` in a program as it would stand when moving there, on a colour display.
// The learner record is left as delivered: reading it would mark it on disk, and no frame but the
// name frame (which reads it itself) depends on it.
void stand_at(Engine& e, const Place& at) {
  // open_data_set opens the set that is not open now.
  e.data_set = at.program == Part::two ? 0 : 1 - at.data_set;
  engine::open_data_set(e);
  if (at.program == Part::two && at.data_set == 0) engine::open_data_set(e);  // part 1's leave frame
  e.display_mode = 0;
  engine::screen_setup(e);
  e.current_frame = at.frame;
  e.next_frame = at.frame;
}

// Draws the frame, runs its handler on `keys` as the frame loop does, then the moving-on checks.
Outcome run_at(const CourseCopy& course, const Place& at, std::string_view keys) {
  course.fresh_learner_file();
  platform::HeadlessMachine machine(course.path());
  machine.keyboard().type(keys);
  const std::unique_ptr<engine::PartProgram> program = zeft::testing::new_part_program(at.program);
  Engine e(machine.machine(), program->part);
  Outcome outcome;
  try {
    stand_at(e, at);
    engine::load_frame(e);
    outcome.frame_type = e.frame_type;
    do {
      program->dispatch(e);
    } while (e.next_frame == e.current_frame);
    program->move_on(e);
    outcome.landed = Place{e.data_set, e.next_frame, at.program};
  } catch (const platform::ProgramReplaced& replaced) {
    // Part 1 hands over at frame 78 of part 2; part 2 hands back through the launcher, after
    // which part 1 opens at its home frame.
    if (replaced.name == "ZEFT-2") outcome.landed = Place{1, 78, Part::two};
    else if (replaced.name == "ZEFT") outcome.landed = Place{0, 4, Part::one};
    else ADD_FAILURE() << name_of(at) << " hands over to " << replaced.name;
  } catch (const platform::ScriptEnded&) {
  }
  return outcome;
}

// What a learner may press on a frame. The hot keys come last: they lead back, not on.
struct Script {
  std::string keys;
  bool hot_key = false;
};

std::vector<Script> learner_scripts() {
  std::vector<Script> scripts;
  for (char digit = '1'; digit <= '9'; ++digit) scripts.push_back({std::string(1, digit)});
  std::string f9;
  for (int i = 0; i < 6; ++i) f9 += "<F9>";  // F9 answers one step of a drill at a time
  scripts.push_back({"<F9><F9>"});           // at a practice frame: the goal command, and a key for the feedback
  for (const char* keys : {"<Enter>", f9.c_str(), "#<Enter>", "Y", "N", "<KP0>", "<Ins>"}) scripts.push_back({keys});
  scripts.push_back({"<Esc>", true});
  scripts.push_back({"<F7>", true});
  return scripts;
}

constexpr int practice_type = 30;

// What a learner types for the goal of each practice frame of a data set: the commands it asks
// for first, the lines before its command, the command, and the lines that answer the command's
// questions, each with Enter (Enter alone where the goal is only a state).
std::map<int, std::string> goal_commands(int data_set) {
  const platform::PlainFileRead file =
      platform::read_plain_file(built_course / course_data::practice_files[data_set], {}, 0, platform::whole_rest);
  EXPECT_EQ(file.status, platform::PlainFileStatus::ok) << course_data::practice_files[data_set];
  const auto decoded = course_data::decode_practice_file(file.bytes);
  EXPECT_TRUE(decoded.value) << course_data::practice_files[data_set] << " does not decode";
  std::map<int, std::string> commands;
  if (!decoded.value) return commands;
  for (const course_data::PracticeFrame& frame : *decoded.value) {
    std::string keys;
    for (const std::string& first : frame.goal.commands_first) keys += first + "<Enter>";
    for (std::string line : frame.goal.lines_before) {
      for (std::size_t at; (at = line.find('\x1a')) != std::string::npos;) line.replace(at, 1, "<F6>");
      keys += line + "<Enter>";
    }
    keys += frame.goal.command.value_or("") + "<Enter>";
    for (const std::string& line : frame.goal.lines_after) keys += line + "<Enter>";
    commands[frame.frame] = keys;
  }
  return commands;
}

// Practice frames whose goal needs more than its command: what a learner types there, F9 aside.
const std::map<std::pair<int, int>, std::string> practice_keys = {
    {{0, 130}, "copy con note.txt<Enter>hello<Enter><F6><Enter>type note.txt<Enter> "},
    // The long output held up with Ctrl+S and let run on with a key, then broken off with Ctrl+C.
    {{0, 136}, "type table.txt<Enter><wait><wait><Ctrl+S> "},
    {{0, 137}, "type table.txt<Enter><wait><wait><Ctrl+C> "},
};

struct Walk {
  std::set<std::pair<int, int>> reached;  // (data set, frame)
  std::vector<std::string> problems;
};

Walk walk_the_course(const CourseCopy& course) {
  Walk walk;
  // The learner's first start: the welcome screen asks for the display type and leads to frame 1.
  {
    course.fresh_learner_file();
    platform::HeadlessMachine machine(course.path());
    machine.keyboard().type("y<wait>");
    Engine e(machine.machine(), Part::one);
    part1::Part1Program().start_up(e);
    if (e.next_frame != 1 || e.data_set != 0 || e.display_mode != 0) {
      walk.problems.push_back("the first start does not lead to frame 1 of part 1 on a colour display");
      return walk;
    }
  }
  const std::vector<Script> common_scripts = learner_scripts();
  const std::map<int, std::string> goals[2] = {goal_commands(0), goal_commands(1)};
  std::set<Place> seen;
  std::deque<Place> todo;
  auto reach = [&](const Place& p) {
    walk.reached.insert({p.data_set, p.frame});
    if (seen.insert(p).second) todo.push_back(p);
  };
  reach(Place{0, 1, Part::one});
  while (!todo.empty()) {
    const Place at = todo.front();
    todo.pop_front();
    bool way_on = false;
    int frame_type = 0;
    std::vector<Script> scripts = common_scripts;
    // At a practice frame: what its goal asks, as the learner types it, then a key for the feedback.
    const auto goal = goals[at.data_set].find(at.frame);
    const auto keys = practice_keys.find({at.data_set, at.frame});
    std::set<std::string> must_leave;
    if (goal != goals[at.data_set].end() && keys == practice_keys.end()) {
      scripts.push_back({goal->second + " "});
      must_leave = {scripts.back().keys, "<F9><F9>"};
    } else if (keys != practice_keys.end()) {
      scripts.push_back({keys->second});
      must_leave = {keys->second, "<F9><F9>"};
    }
    for (const Script& script : scripts) {
      const Outcome outcome = run_at(course, at, script.keys);
      frame_type = outcome.frame_type;
      const bool left =
          outcome.landed && !(outcome.landed->data_set == at.data_set && outcome.landed->frame == at.frame);
      if (frame_type == practice_type && !left && must_leave.count(script.keys))
        walk.problems.push_back(name_of(at) + " is not left by " + script.keys);
      if (!left) continue;
      const Place& to = *outcome.landed;
      if (!script.hot_key) way_on = true;
      if (to.program == Part::one && to.data_set == 1 && to.frame > 78 && to.frame <= 110)
        walk.problems.push_back(name_of(at) + " leads with " + script.keys + " to " + name_of(to) +
                                ", which only the part-2 program can show");
      reach(to);
    }
    // Only a leave frame is meant to be left by Esc and F7 alone.
    if (!way_on && frame_type != 4) walk.problems.push_back(name_of(at) + " has no way on but Esc and F7");
  }
  return walk;
}

// One copy of the course and one walk per test process, made when a test first needs them.
const CourseCopy& course_copy() {
  static const CourseCopy course;
  return course;
}
const Walk& the_walk() {
  static const Walk walk = walk_the_course(course_copy());
  return walk;
}

TEST(CourseWalk, ReachesEveryFrameWithContent) {
  const Walk& walk = the_walk();
  std::vector<std::string> unreached;
  for (int data_set : {0, 1})
    for (const auto& [frame, type] : frames_with_content(data_set))
      if (!walk.reached.count({data_set, frame})) unreached.push_back(name_of(data_set, frame));
  EXPECT_TRUE(unreached.empty()) << ::testing::PrintToString(unreached);
  // The frames with fixed roles are there, and the walk got into part 2 by its own program.
  for (auto [data_set, frame] : {std::pair{0, 1}, {0, 2}, {0, 4}, {0, 184}, {1, 78}, {1, 184}})
    EXPECT_TRUE(walk.reached.count({data_set, frame})) << name_of(data_set, frame);
}

TEST(CourseWalk, EveryFrameHasAWayOn) {
  EXPECT_TRUE(the_walk().problems.empty()) << ::testing::PrintToString(the_walk().problems);
}

// A drill lesson: from the frame of its first drill type to the frame of its last, the keys a
// learner presses, the word the screen must show when it is done, and what the row above it holds
// (the template ended by F5's "@", or the line that Esc abandoned).
struct Lesson {
  int first_type;
  int last_type;
  const char* keys;
  const char* line_above;
  const char* word;
};

const Lesson lessons[] = {
    {35, 38, "qwertyuiop<F5><F1>u<F1>s<F1><Enter>", "QWERTYUIOP@", "QUEST"},
    {40, 45, "1234567890<F5><Del><F1><Del><Del><F1><Del><Del><Del><F1><Enter>", "1234567890@", "259"},
    {46, 51, "cue<F5><F1><Ins>omp<Ins><F1><Ins>t<F1><Enter>", "CUE@", "COMPUTE"},
    {52, 54, "histake<F5>m<F3><Enter>", "HISTAKE@", "MISTAKE"},
    {55, 58, "struggling<F5><F2>u<F4>i<F3><Enter>", "STRUGGLING@", "STRING"},
    {59, 59, "<Esc><F3><Enter>", "\\", "THIS LINE IS A LITTLE MESSSED UP"},
};

// A screen row as its code page 866 bytes without the blanks and box-drawing lines at its ends.
std::string row_content(const platform::TextScreen& screen, int row) {
  std::string text;
  for (int col = 1; col <= platform::screen_cols; ++col) text += static_cast<char>(screen.char_at(row, col));
  auto frame_or_blank = [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return b == ' ' || b == 0 || (b >= 176 && b <= 223);
  };
  while (!text.empty() && frame_or_blank(text.back())) text.pop_back();
  const auto first = std::find_if_not(text.begin(), text.end(), frame_or_blank);
  return std::string(first, text.end());
}

struct LessonDone {};

// The part-2 program, which ends the play once the lesson's last drill frame is left.
class LessonPlay final : public part2::Part2Program {
 public:
  explicit LessonPlay(int last_frame) : last_frame_(last_frame) {}

  void dispatch(Engine& e) override {
    const int frame = e.current_frame;
    do {
      Part2Program::dispatch(e);
    } while (e.next_frame == e.current_frame);
    if (frame == last_frame_) throw LessonDone{};
  }

 private:
  int last_frame_;
};

// Plays a lesson with the part-2 program's frame loop from its first drill frame and gives the
// screen as the last drill left it (after the feedback of its way on has gone).
std::optional<platform::TextScreen> play_lesson(const CourseCopy& course, int first_frame, int last_frame,
                                                std::string_view keys) {
  course.fresh_learner_file();
  platform::HeadlessMachine machine(course.path());
  machine.keyboard().type(keys);
  Engine e(machine.machine(), Part::two);
  LessonPlay play(last_frame);
  try {
    stand_at(e, Place{1, first_frame, Part::two});
    engine::frame_loop(e, play);
  } catch (const LessonDone&) {
    return machine.screen();
  } catch (const platform::ScriptEnded&) {
  } catch (const platform::ProgramReplaced&) {
  }
  return std::nullopt;
}

TEST(CourseWalk, DrillLessonsDrawTheirWordsWhole) {
  std::map<int, int> frame_of_type;
  for (const auto& [frame, type] : frames_with_content(1)) frame_of_type.emplace(type, frame);
  for (const Lesson& lesson : lessons) {
    SCOPED_TRACE(lesson.word);
    ASSERT_TRUE(frame_of_type.count(lesson.first_type) && frame_of_type.count(lesson.last_type));
    const int first = frame_of_type[lesson.first_type];
    const int last = frame_of_type[lesson.last_type];
    // The learner's own keys, and F9 at every step (more of them than any lesson takes).
    std::string only_f9;
    for (int i = 0; i < 40; ++i) only_f9 += "<F9>";
    for (const std::string& script : {std::string(lesson.keys), only_f9}) {
      SCOPED_TRACE(script);
      const std::optional<platform::TextScreen> screen = play_lesson(course_copy(), first, last, script);
      ASSERT_TRUE(screen) << "the lesson from " << name_of(1, first) << " does not get through " << name_of(1, last);
      int word_row = 0;
      for (int row = 1; row <= platform::scroll_rows && !word_row; ++row)
        if (row_content(*screen, row) == lesson.word) word_row = row;
      ASSERT_NE(word_row, 0) << "no row reads " << lesson.word << ":\n" << platform::screen_text(*screen);
      const std::string above = word_row > 1 ? row_content(*screen, word_row - 1) : "";
      EXPECT_NE(above.find(lesson.line_above), std::string::npos) << "the row above the word reads " << above << ":\n"
                                                                  << platform::screen_text(*screen);
    }
  }
}

}  // namespace
}  // namespace zeft::course::testing
