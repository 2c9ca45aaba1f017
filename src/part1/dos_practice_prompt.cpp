// The DOS practice prompt (frame type 30): the lesson text stays above, DOS works in the rows from
// the frame's input row down to row 24, and row 25 names the keys. The learner types at DOS's own
// line editor; after each command, the frame's goal is tested, and once it holds the frame takes
// on_right. Esc is DOS's Esc here; F7 leaves, F8 shows the hint, F9 types the goal command and
// runs it. After frame_param commands that miss the goal the hint shows by itself.
//
// Output longer than the area reaches it a line at a time, at the pace of a PC of the period
// writing to its screen, so that the learner can hold it up (Ctrl+S, Ctrl+Num Lock) and break it
// off (Ctrl+C, Ctrl+Break) as under DOS. Other keys typed meanwhile wait in the type-ahead, and
// so do the keys typed during the feedback once the goal is reached: they belong to the next
// frame's prompt, whole and in order, as DOS's type-ahead would keep them.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <utility>

#include "dos/goal.h"
#include "dos/line_editor.h"
#include "dos/machine.h"
#include "dos/session.h"
#include "engine/answers.h"
#include "engine/engine.h"
#include "engine/key_input.h"
#include "engine/layout_note.h"
#include "part1/handlers.h"
#include "part1/practice_area.h"
#include "part1/practice_disks.h"
#include "platform/code_page.h"
#include "platform/keyboard.h"

namespace zeft::part1 {
namespace {

constexpr int status_row = 25;
constexpr std::uint8_t status_attribute = platform::attribute_of(0, 7);
constexpr std::string_view status_text = " F7 - выход из упражнения    F8 - подсказка    F9 - ответ";

// A line every 50 ms, 20 lines a second: a PC XT writing through DOS and the BIOS to a colour
// adapter managed some 1,500-2,000 characters a second, and scrolling the screen cost as much as a
// line's characters, so a screenful took a second or more. Short output shows at once.
constexpr long line_polls = 50'000 / platform::poll_period.count();
// F9 holds the output up this long (2 s) before it lets it run on.
constexpr long answer_pause_polls = 2'000'000 / platform::poll_period.count();

bool is_esc(const platform::KeyCode& key) { return key == platform::keys::esc; }
bool is_f8(const platform::KeyCode& key) { return key == platform::keys::f8; }
bool is_hold(const platform::KeyCode& key) { return key == platform::keys::ctrl_s || key == platform::keys::pause; }

// A command line whose first word begins with a Cyrillic letter: DOS has no such command, and the
// learner's keyboard is most likely set to Russian letters. Text typed into COPY CON may well be
// Russian; it is read while DOS waits for a line, not for a command.
bool begins_with_cyrillic(std::string_view line) {
  const std::size_t first = line.find_first_not_of(" \t");
  return first != std::string_view::npos && platform::is_cyrillic_letter(static_cast<std::uint8_t>(line[first]));
}

void draw_status_line(engine::Engine& e) {
  static const std::string text = platform::to_cp866(status_text);
  auto& screen = e.screen();
  screen.write_cells(status_row, 1, ' ', status_attribute, platform::screen_cols);
  for (std::size_t i = 0; i < text.size() && i < static_cast<std::size_t>(platform::screen_cols); ++i) {
    screen.write_cells(status_row, static_cast<int>(i) + 1, static_cast<std::uint8_t>(text[i]), status_attribute);
  }
}

// The keys that end the feedback's pause only to say "go on"; any other key was typed for the next
// prompt.
bool only_goes_on(const platform::KeyCode& key) { return key == " " || key == platform::keys::enter; }

class PracticePrompt {
 public:
  PracticePrompt(engine::Engine& e, dos::Session& session, const dos::Goal& goal, int tries_before_hint,
                 PracticeArea& area)
      : e_(e),
        session_(session),
        machine_(*session.machine),
        editor_(session.editor),
        typed_ahead_(session.typed_ahead),
        goal_(goal),
        progress_(goal),
        tries_before_hint_(tries_before_hint),
        area_(area) {}

  void run() {
    // Keys left for another frame had their frames between, which took what they wanted.
    if (session_.typed_ahead_for_frame != e_.current_frame) typed_ahead_.clear();
    show(machine_.start());
    take_keys();
    session_.typed_ahead_for_frame = e_.next_frame;
  }

 private:
  void take_keys() {
    for (;;) {
      e_.key = next_key();
      e_.key_copy = e_.key;
      if (is_hold(e_.key)) {
        // Nothing runs, but DOS (or the BIOS) still waits for the next key and drops it.
        hold();
        continue;
      }
      if (is_esc(e_.key)) {
        e_.clear_hot_key_flags();
      } else {
        engine::hot_keys(e_);  // F7 leaves, F8 shows the hint, F9 raises skip_flag
        if (e_.back_flag == 1) return;
        if (is_f8(e_.key)) {
          area_.place_cursor();
          continue;
        }
        if (e_.skip_flag == 1) {
          if (type_the_answer()) return;
          continue;
        }
      }
      if (take(e_.key)) return;
    }
  }

  // One key to DOS: to the command that waits for a key, or to the line editor. True when the goal
  // was reached and the frame has moved on.
  bool take(const platform::KeyCode& key) {
    if (machine_.waiting() == dos::Machine::Waiting::key) {
      show(machine_.press_key(key));
      return after_output();
    }
    const dos::LineEditor::Step step = editor_.press(key);
    area_.write(step.echo);
    switch (step.state) {
      case dos::LineEditor::State::editing:
        return false;
      case dos::LineEditor::State::cancelled:
        show(machine_.interrupt());
        return false;
      case dos::LineEditor::State::entered:
        cyrillic_command_ =
            machine_.waiting() == dos::Machine::Waiting::command && begins_with_cyrillic(editor_.line());
        show(machine_.enter_line(editor_.line()));
        return after_output();
    }
    return false;
  }

  // F9: the goal command typed at the prompt as the learner would type it, then run. A frame
  // whose goal is only a state of the disk has nothing to type.
  bool type_the_answer() {
    e_.clear_hot_key_flags();
    if (!goal_.command) {
      e_.speaker().beep();
      return false;
    }
    typed_ahead_.clear();
    if (machine_.waiting() != dos::Machine::Waiting::command) {
      // What runs is broken off first, as Ctrl+C would.
      if (machine_.waiting() == dos::Machine::Waiting::key) {
        show(machine_.press_key(platform::keys::ctrl_c));
      } else {
        take(platform::keys::ctrl_c);
      }
    }
    // The commands the goal asks for first, those not done yet; then the lines a goal of several
    // takes (COPY CON, its text, ^Z), as the learner would type them.
    for (const std::string& line : progress_.commands_left()) {
      if (type_line(line)) return true;
    }
    for (const std::string& line : goal_.lines_before) {
      if (type_line(line)) return true;
    }
    // The output the goal asks about is held up, or broken off, once it has filled the area.
    answer_output_ = goal_.output;
    const bool done = type_line(*goal_.command);
    answer_output_ = dos::OutputGoal::none;
    if (done) return true;
    // The answers to what the command asks (an empty line keeps TIME's time).
    for (const std::string& line : goal_.lines_after) {
      if (type_line(line)) return true;
    }
    return false;
  }

  platform::KeyCode next_key() {
    if (typed_ahead_.empty()) return e_.keyboard().wait_key();
    platform::KeyCode key = std::move(typed_ahead_.front());
    typed_ahead_.pop_front();
    return key;
  }

  // Ctrl+S or Ctrl+Num Lock with no output running: the next key is dropped, Ctrl+C excepted.
  void hold() {
    const platform::KeyCode next = next_key();
    if (next == platform::keys::ctrl_c) take(next);
  }

  // One line typed and entered; true when it reached the goal. ^Z is typed with F6.
  bool type_line(std::string_view line) {
    while (!editor_.line().empty()) take(platform::keys::backspace);
    for (const char ch : line) take(ch == '\x1a' ? platform::keys::f6 : platform::ordinary_key(ch));
    return take(platform::keys::enter);
  }

  void show(const dos::Output& out) {
    if (out.cleared) area_.clear();
    if (out.rows() <= area_.rows()) {
      area_.write(out.text);
    } else if (!write_paced(out.text)) {
      return;  // broken off: the "^C" and the prompt are shown, and the editor waits
    }
    if (machine_.waiting() != dos::Machine::Waiting::key) editor_.begin(area_.col());
  }

  // The output a line at a time; false when the learner broke it off.
  bool write_paced(std::string_view text) {
    int lines = 0;
    for (std::size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n')) {
      area_.write(text.substr(0, end + 1));
      text.remove_prefix(end + 1);
      if (!wait_a_line()) return false;
      if (++lines == area_.rows() - 1 && !answer_acts_on_output()) return false;
    }
    area_.write(text);
    return true;
  }

  // The time a line takes; keys typed meanwhile are seen at once. False: broken off.
  bool wait_a_line() {
    long polls = line_polls;
    while (polls > 0) {
      const platform::KeyCode key = e_.keyboard().wait_key_for(polls);
      if (key.empty()) break;
      if (key == platform::keys::ctrl_c) return break_off();
      if (is_hold(key)) {
        machine_.note_output_paused();
        // The output stands still until the next key, which is dropped; Ctrl+C there breaks off.
        if (e_.keyboard().wait_key() == platform::keys::ctrl_c) return break_off();
        continue;
      }
      if (!session_.type_ahead(key)) e_.speaker().beep();  // the type-ahead is full, as the BIOS beeped
    }
    return true;
  }

  // F9 shows the learner the keys the goal asks for, on an area full of output. False: broken off.
  bool answer_acts_on_output() {
    switch (answer_output_) {
      case dos::OutputGoal::none:
        return true;
      case dos::OutputGoal::paused: {
        machine_.note_output_paused();
        long polls = answer_pause_polls;
        const platform::KeyCode key = e_.keyboard().wait_key_for(polls);
        return key == platform::keys::ctrl_c ? break_off() : true;
      }
      case dos::OutputGoal::stopped:
        return break_off();
    }
    return true;
  }

  // The feedback of on_right, and its pause: keys typed ahead while DOS wrote end it at once; a key
  // that ends it is kept for the next prompt unless it only says "go on" or is one of the course's
  // keys (Esc, F7, F9), which have acted.
  void reach_goal() {
    const bool typed_ahead = !typed_ahead_.empty();
    if (typed_ahead && only_goes_on(typed_ahead_.front())) typed_ahead_.pop_front();
    e_.key.clear();
    e_.clear_hot_key_flags();
    engine::take_on_right(e_, typed_ahead ? engine::FeedbackPause::none : engine::FeedbackPause::until_key);
    if (e_.key.empty() || e_.left_the_frame() || e_.skip_flag == 1 || only_goes_on(e_.key)) return;
    if (!session_.type_ahead(e_.key)) e_.speaker().beep();
  }

  bool break_off() {
    // As the BIOS did on Ctrl+Break, the type-ahead is emptied.
    typed_ahead_.clear();
    answer_output_ = dos::OutputGoal::none;
    area_.write(machine_.break_output().text);
    editor_.begin(area_.col());
    return false;
  }

  bool after_output() {
    if (machine_.waiting() != dos::Machine::Waiting::command) return false;
    if (!machine_.command_finished() && !machine_.command_broken_off()) return false;
    const bool first_command_done = progress_.note_command(machine_);
    if (progress_.reached(machine_)) {
      reach_goal();
      return true;
    }
    // The note takes the key legend's row until the next command.
    if (std::exchange(cyrillic_command_, false)) {
      engine::show_layout_note(e_);
      layout_note_shown_ = true;
      area_.place_cursor();
    } else if (layout_note_shown_) {
      draw_status_line(e_);
      layout_note_shown_ = false;
      area_.place_cursor();
    }
    if (first_command_done) return false;  // a step of the goal is no miss
    ++tries_;
    if (tries_before_hint_ > 0 && tries_ >= tries_before_hint_ && e_.hint_shown == 0) {
      engine::show_hint_line(e_);
      area_.place_cursor();
    }
    return false;
  }

  engine::Engine& e_;
  dos::Session& session_;
  dos::Machine& machine_;
  dos::LineEditor& editor_;
  std::deque<platform::KeyCode>& typed_ahead_;
  const dos::Goal& goal_;
  dos::GoalProgress progress_;
  int tries_before_hint_;
  PracticeArea& area_;
  dos::OutputGoal answer_output_ = dos::OutputGoal::none;
  int tries_ = 0;
  bool cyrillic_command_ = false;  // the line just entered at DOS's prompt began with one
  bool layout_note_shown_ = false;
};

}  // namespace

void dos_practice_prompt(engine::Engine& e, dos::Session& practice) {
  const course_data::PracticeFrame exercise = read_practice_frame(e);
  prepare_practice(e, practice, exercise);
  dos::Machine& machine = *practice.machine;
  const course_data::FrameRecord frame = e.frame();
  const int tries_before_hint = frame.frame_param();
  const std::uint8_t attribute = platform::attribute_of(7, e.display_mode == 0 ? e.back_colour : 0);

  PracticeArea area(e.screen(), e.speaker(), frame.input_row(), attribute);
  machine.set_page_lines(area.rows() - 1);
  area.clear();
  draw_status_line(e);
  PracticePrompt(e, practice, exercise.goal, tries_before_hint, area).run();
}

}  // namespace zeft::part1
