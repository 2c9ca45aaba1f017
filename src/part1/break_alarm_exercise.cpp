// The break alarm (frame type 27): after a short lead-in, an alarm text runs on across the screen,
// scrolling it, until the learner interrupts it with Ctrl+Break or Ctrl+C.
#include <array>
#include <string>

#include "engine/engine.h"
#include "engine/key_input.h"
#include "part1/handlers.h"
#include "platform/code_page.h"

namespace zeft::part1 {
namespace {

using platform::to_cp866;

constexpr long lead_in_polls = 3000;
constexpr long polls_between_pieces = 500;

// Each piece is printed as one item, so a piece that does not fit the rest of a row moves whole
// to the next one.
constexpr std::array<const char*, 5> alarm_pieces = {" КАРАУ", "Л! ГРА", "БЕЖ СРЕДЬ", " БЕЛА ", "ДНЯ !!! "};

}  // namespace

void break_alarm_exercise(engine::Engine& e) {
  static const std::string instruction = to_cp866("(Для прерывания программы нажмите клавиши      Ctrl и Break. )    ");
  static const std::array<std::string, 5> pieces = [] {
    std::array<std::string, 5> out;
    for (std::size_t i = 0; i < alarm_pieces.size(); ++i) out[i] = to_cp866(alarm_pieces[i]);
    return out;
  }();
  auto& screen = e.screen();

  // A key during the lead-in only shortens it; it is used up, Esc and F7 included.
  long lead_in = lead_in_polls;
  e.keyboard().wait_key_for(lead_in);

  screen.locate(25, 1);
  screen.print(instruction);
  screen.locate(18, 36);
  screen.show_cursor(false);

  for (;;) {
    long polls_left = polls_between_pieces;
    while (polls_left > 0) {
      e.key = e.keyboard().wait_key_for(polls_left);
      if (e.key.empty()) break;
      engine::hot_keys(e);
      if (e.left_the_frame()) return;
      // Only the first character counts: an extended key with scan code 3 does not interrupt.
      if (e.key[0] == platform::chr::ctrl_c || e.skip_flag == 1) {
        e.next_frame = e.frame().frame_param();
        return;
      }
    }
    for (const auto& piece : pieces) screen.print(piece);
  }
}

}  // namespace zeft::part1
