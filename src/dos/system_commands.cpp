// CLS, VER, TIME and DATE: the commands that touch no disk.
#include "dos/clock_text.h"
#include "dos/commands.h"
#include "dos/machine.h"
#include "dos/messages.h"
#include "platform/code_page.h"

namespace zeft::dos {
namespace {

// Also raises the text to upper case. Text of blanks alone comes back empty, which
// ClockCommand::take reads as "keep the clock".
std::string trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return platform::to_upper_cp866(text.substr(first, last - first + 1));
}

struct ClockCommand {
  bool time;
  std::string_view ask;
  std::string_view invalid;

  bool set(Machine& m, const std::string& entry) const {
    return time ? m.clock().set_time(entry) : m.clock().set_date(entry);
  }

  // Asks for a new value until one is valid or the line is empty (the clock stays).
  void ask_for_value(Machine& m) const {
    m.write(ask);
    // The question outlives this call, so the lambda holds its own copy rather than `this`. The
    // copied string views stay valid because they point at string literals.
    const ClockCommand self = *this;
    // ask_line only stores the function and returns; the machine calls it with the next line
    // entered. Machine::enter_line empties its slot before that call, so take can ask again from
    // inside it.
    m.ask_line([self](Machine& mm, std::string_view line) { self.take(mm, trimmed(line)); });
  }

  void take(Machine& m, const std::string& entry) const {
    // The empty test comes first, so a bare Enter never reaches the clock.
    if (entry.empty() || set(m, entry)) return;
    m.write_line(invalid);
    ask_for_value(m);
  }

  // A value given on the command line skips the display of the current one, but if it is refused
  // the learner is asked just as after a bad answer.
  void run(Machine& m, const Arguments& args) const {
    const std::string given = trimmed(args.text);
    if (!given.empty()) {
      take(m, given);
      return;
    }
    const platform::DateTime now = m.clock().now();
    m.write_line(time ? current_time_line(now) : current_date_line(now, m.clock().weekday_name(now)));
    ask_for_value(m);
  }
};

constexpr ClockCommand time_command{true, message::enter_new_time, message::invalid_time};
constexpr ClockCommand date_command{false, message::enter_new_date, message::invalid_date};

}  // namespace

// clear_screen also cancels the blank line that Machine::execute requested before the prompt.
void run_cls(Machine& m, const Arguments&) { m.clear_screen(); }

void run_ver(Machine& m, const Arguments&) {
  m.write("\r\n");
  m.write_line(message::version);
}

void run_time(Machine& m, const Arguments& args) { time_command.run(m, args); }
void run_date(Machine& m, const Arguments& args) { date_command.run(m, args); }

}  // namespace zeft::dos
