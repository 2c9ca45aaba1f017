// The part-2 program over the drill course, from its start at frame 78 through the five lessons to
// the hand-back to the launcher.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "course_data/course_records.h"
#include "drill_course.h"
#include "engine/engine.h"
#include "engine/frame_loop.h"
#include "part2/part2_program.h"
#include "platform/code_page.h"
#include "platform/headless/headless_machine.h"
#include "platform/plain_file.h"
#include "platform/record_file.h"

namespace zeft::part2::testing {
namespace {

struct Visit {
  int frame;
  const char* keys;
};

// The learner goes through every frame of the course; the Ins drill is answered with Ins.
const std::vector<Visit> whole_course = {
    {frame::start, " "},
    {frame::qwerty, "qwertyuiop<F5>"},
    {frame::quest_q, "<F1>"},
    {frame::quest_ue, "u<F1>"},
    {frame::quest_st, "s<F1><Enter>"},
    {frame::ins_drill, "<Ins>"},
    {frame::digits, "1234567890<F5>"},
    {frame::del_1, "<Del>"},
    {frame::recall_2, "<F1>"},
    {frame::del_del_5, "<Del><Del><F1>"},
    {frame::del3_9, "<Del><Del><Del><F1>"},
    {frame::end_259, "<Enter><wait>"},  // the feedback line's pause runs out
    {frame::cue, "cue<F5>"},
    {frame::recall_c, "<F1>"},
    {frame::ins_omp, "<Ins>omp<Ins>"},
    {frame::recall_u, "<F1>"},
    {frame::ins_t, "<Ins>t"},
    {frame::end_compute, "<F1><Enter>"},
    {frame::histake, "histake<F5>"},
    {frame::type_m, "m"},
    {frame::end_mistake, "<F3><Enter>"},
    {frame::struggling, "struggling<F5>"},
    {frame::f2_str, "<F2>u"},
    {frame::f4_i, "<F4>i"},
    {frame::end_string, "<F3><Enter>"},
    {frame::esc_line, "<Esc><F3><Enter>"},
    {frame::ctrl_prtsc, "<Ctrl+PrtSc>"},
    {frame::last, " "},
};

class Part2Run : public ::testing::Test {
 protected:
  Part2Run() : machine_(folder_.path()) { write_drill_course(folder_.path()); }

  // Runs the program on `keys` until it hands over; gives the program it handed over to. Records
  // the frame on the screen as each key is taken, and the screen when a frame takes its first key.
  std::string run(const std::string& keys) {
    engine::Engine e(machine_.machine(), engine::Part::two);
    machine_.keyboard().type(keys);
    machine_.keyboard().on_key_taken([&](const platform::KeyCode&) {
      if (frames_.empty() || frames_.back() != e.current_frame) {
        frames_.push_back(e.current_frame);
        rows_at_first_key_[e.current_frame] = rows();
      }
    });
    try {
      Part2Program program;
      program.start_up(e);
      engine::frame_loop(e, program);
    } catch (const platform::ProgramReplaced& replaced) {
      return replaced.name;
    }
    return "";
  }

  std::vector<std::string> rows() {
    std::vector<std::string> out;
    for (int r = 1; r <= platform::screen_rows; ++r) {
      std::string bytes;
      for (int c = 1; c <= platform::screen_cols; ++c) bytes += static_cast<char>(machine_.screen().char_at(r, c));
      out.push_back(platform::cp866_to_utf8(bytes));
    }
    return out;
  }

  // The word at the line's place when `frame` took its first key.
  std::string word_on_screen_at(int frame, const LessonLine& line) {
    const std::string& row = rows_at_first_key_.at(frame)[static_cast<std::size_t>(line.row - 1)];
    return row.substr(static_cast<std::size_t>(line.col - 1), std::string(line.word).size());
  }

  course_data::LearnerRecord learner_on_disk() {
    name_file_ = platform::RecordFile(folder_.path() / course_data::learner_file_name,
                                      course_data::learner_record_length, platform::read_plain_file);
    EXPECT_EQ(name_file_.read(1), platform::RecordStatus::ok);
    return course_data::LearnerRecord(name_file_.view());
  }

  static std::string script_of(const std::vector<Visit>& visits) {
    std::string keys;
    for (const Visit& v : visits) keys += v.keys;
    return keys;
  }
  static std::vector<int> frames_of(const std::vector<Visit>& visits) {
    std::vector<int> frames;
    for (const Visit& v : visits) frames.push_back(v.frame);
    return frames;
  }

  TempFolder folder_;
  platform::HeadlessMachine machine_;
  platform::RecordFile name_file_;
  std::vector<int> frames_;
  std::map<int, std::vector<std::string>> rows_at_first_key_;
};

TEST_F(Part2Run, ALearnerGoesThroughTheFiveLessonsToTheHandBack) {
  EXPECT_EQ(run(script_of(whole_course)), "ZEFT");
  EXPECT_EQ(frames_, frames_of(whole_course));
  EXPECT_TRUE(machine_.keyboard().script_done());
  // Each lesson's line stood whole on the screen when the next lesson began.
  EXPECT_EQ(word_on_screen_at(frame::ins_drill, quest_line), "QUEST");
  EXPECT_EQ(word_on_screen_at(frame::cue, line_259), "259");
  EXPECT_EQ(word_on_screen_at(frame::histake, compute_line), "COMPUTE");
  EXPECT_EQ(word_on_screen_at(frame::struggling, mistake_line), "MISTAKE");
  EXPECT_EQ(word_on_screen_at(frame::ctrl_prtsc, string_line), "STRING");
  EXPECT_EQ(machine_.speaker().beeps(), 0);
  EXPECT_EQ(machine_.programs().replaced_by(), std::vector<std::string>{"ZEFT"});
  // The hand-back writes the real display mode.
  EXPECT_EQ(learner_on_disk().display_mode(), 0);
}

TEST_F(Part2Run, KeypadZeroAtTheInsDrillTakesTheNumLockBranch) {
  std::vector<Visit> route = {
      {frame::start, " "},           {frame::qwerty, "<F9><F9>"},       {frame::quest_q, "<F9>"},
      {frame::quest_ue, "<F9><F9>"}, {frame::quest_st, "<F9><F9><F9>"}, {frame::ins_drill, "<KP0><wait>"},
      {frame::num_lock_on, " "},     {frame::digits, "<Esc>"},
  };
  EXPECT_EQ(run(script_of(route)), "ZEFT") << "Esc leads out of part 2";
  EXPECT_EQ(frames_, frames_of(route));
  EXPECT_EQ(word_on_screen_at(frame::ins_drill, quest_line), "QUEST");
}

TEST_F(Part2Run, F7InADrillLeadsToItsTopicInsidePart2) {
  std::vector<Visit> route = {
      {frame::start, " "},
      {frame::qwerty, "qwe<F7>"},
      {frame::start, " "},
      {frame::qwerty, "<Esc>"},
  };
  EXPECT_EQ(run(script_of(route)), "ZEFT");
  EXPECT_EQ(frames_, frames_of(route));
}

}  // namespace
}  // namespace zeft::part2::testing
