// The simulated DOS prompt of the TIME and DATE exercises (frame types 28 and 29), in the four rows
// 21-24 above the status line. Every step the learner completes is reported through one of the
// frame's choices: 1 the exercise is over, 2 a bad command, 3 an invalid value, 4 the clock set.
// The clock is the course's own (an offset over the machine's), never the machine's. What the
// learner types ahead of DOS's answer (during a feedback tune, say) is kept for the next prompt,
// as DOS keeps it; only the exercise's first prompt starts with an empty keyboard.
#include <algorithm>
#include <string>
#include <string_view>

#include "dos/clock_text.h"
#include "dos/messages.h"
#include "engine/answers.h"
#include "engine/engine.h"
#include "engine/line_input.h"
#include "part1/course_dos_clock.h"
#include "part1/handlers.h"

namespace zeft::part1 {
namespace {

constexpr int prompt_row = 21;
constexpr int value_row = 22;
constexpr int ask_row = 23;
constexpr int invalid_row = 24;
// Clearing a row of the simulator area leaves columns 78-80 as they are.
constexpr int area_clear_width = 77;
// The new value is typed after DOS's question, up to column 76.
constexpr int last_entry_col = 76;

enum class Outcome { over = 1, bad_command = 2, invalid = 3, clock_set = 4 };

struct Exercise {
  bool time;                 // TIME (type 28) or DATE (type 29)
  std::string command_word;  // "TIME" or "DATE"
  std::string_view ask;      // DOS's question for a new value
  std::string_view invalid;  // and its answer to one it refuses
};

void clear_area_row(engine::Engine& e, int row) {
  e.screen().locate(row, 1);
  e.screen().print(std::string(area_clear_width, ' '));
}

void write_at(engine::Engine& e, int row, int col, const std::string& text) {
  e.screen().locate(row, col);
  e.screen().print(text);
}

void take_outcome(engine::Engine& e, Outcome outcome) { engine::take_choice(e, static_cast<int>(outcome)); }

std::string drop_leading_blanks(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first);
}

// The current value as DOS's TIME or DATE shows it at the practice prompt too.
std::string current_value_line(engine::Engine& e, const Exercise& ex) {
  const platform::DateTime now = e.machine.clock.now();
  if (ex.time) return dos::current_time_line(now);
  return dos::current_date_line(now, CourseDosClock(e.machine.clock).weekday_name(now));
}

// Checks the entry and sets the clock when it is valid, by the rules the practice prompt keeps too.
bool set_clock(engine::Engine& e, const Exercise& ex, const std::string& entry) {
  CourseDosClock clock(e.machine.clock);
  return ex.time ? clock.set_time(entry) : clock.set_date(entry);  // a time's hundredths become 0
}

enum class After { prompt, leave };

// The "Enter new" prompt and the checks that follow, until a value is set (back to the A> prompt)
// or the exercise ends. `entry` is a value given with the command, checked without asking first.
After ask_and_check(engine::Engine& e, const Exercise& ex, std::string entry) {
  const bool given_with_command = !entry.empty();
  if (!given_with_command) write_at(e, value_row, 1, current_value_line(e, ex));
  bool ask = !given_with_command;
  for (;;) {
    if (ask) {
      write_at(e, ask_row, 1, std::string(ex.ask));
      const int entry_col = static_cast<int>(ex.ask.size()) + 1;
      const engine::LineEdit typed =
          engine::line_input(e, {ask_row, entry_col, std::max(1, last_entry_col - entry_col + 1), true});
      if (e.left_the_frame()) return After::leave;
      entry = e.skip_flag == 1 ? std::string() : drop_leading_blanks(typed.input_line);
      if (entry.empty()) {
        take_outcome(e, Outcome::over);  // the clock stays as it was
        return After::leave;
      }
    }
    ask = true;
    if (set_clock(e, ex, entry)) {
      take_outcome(e, Outcome::clock_set);
      return After::prompt;
    }
    write_at(e, invalid_row, 1, std::string(ex.invalid));
    take_outcome(e, Outcome::invalid);
    clear_area_row(e, ask_row);
    clear_area_row(e, invalid_row);
  }
}

// A command line is the exercise's command when it starts with the command word followed by
// nothing or a blank.
bool is_the_command(const std::string& line, const std::string& command_word) {
  return line.compare(0, 4, command_word) == 0 && (line.size() == 4 || line[4] == ' ');
}

}  // namespace

void command_simulator(engine::Engine& e) {
  static constexpr const char* command_words = "TIMEDATE";
  const bool time = e.frame_type == 28;
  const Exercise ex{time, std::string(command_words + (time ? 0 : 4), 4),
                    time ? dos::message::enter_new_time : dos::message::enter_new_date,
                    time ? dos::message::invalid_time : dos::message::invalid_date};

  for (bool first_prompt = true;; first_prompt = false) {
    for (int row = prompt_row; row <= invalid_row; ++row) clear_area_row(e, row);
    write_at(e, prompt_row, 1, "A>");
    std::string line = engine::line_input(e, {prompt_row, 3, 78, !first_prompt}).input_line;
    if (e.skip_flag == 1) {
      line = ex.command_word;
      write_at(e, prompt_row, 3, line);
    }
    if (e.left_the_frame()) return;

    line = drop_leading_blanks(line);
    if (line.empty()) {
      take_outcome(e, Outcome::over);
      return;
    }
    if (!is_the_command(line, ex.command_word)) {
      write_at(e, value_row, 1, std::string(dos::message::bad_command));
      take_outcome(e, Outcome::bad_command);
      continue;
    }
    const std::string entry = line.size() > 5 ? drop_leading_blanks(line.substr(5)) : std::string();
    if (ask_and_check(e, ex, entry) == After::leave) return;
  }
}

}  // namespace zeft::part1
