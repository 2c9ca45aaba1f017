// The digit-memory exercise (frame type 26): the learner types, place by place, the five digits the
// course showed before; each place is then marked right or wrong, and a try with mistakes may be
// repeated.
#include <string>

#include "engine/engine.h"
#include "engine/key_input.h"
#include "engine/menus.h"
#include "part1/handlers.h"
#include "platform/code_page.h"

namespace zeft::part1 {
namespace {

using platform::to_cp866;

constexpr int places = 5;
constexpr int digit_col = 8;
constexpr int retry_col = 50;

// Place i (1-5) is on row 2i + 1.
constexpr int place_row(int i) { return 2 * i + 1; }

unsigned char first_code(const platform::KeyCode& key) { return key.empty() ? 0 : static_cast<unsigned char>(key[0]); }

enum class TryEnd { right, wrong, left };

// One try: characters 1-5 of `memory_digits` are the digits, 6-10 the learner's answers (set to the
// digits first, so a place the learner never fills counts as right). Counts the wrong answers.
TryEnd one_try(engine::Engine& e, int& errors) {
  std::string memory_digits = "4325143251";
  errors = 0;
  auto& screen = e.screen();

  int i = 1;
  bool skipped = false;
  while (i <= places && !skipped) {
    screen.locate(place_row(i), digit_col);
    engine::read_key(e);
    if (e.left_the_frame()) return TryEnd::left;
    if (e.skip_flag == 1) {
      skipped = true;
      break;
    }
    const unsigned char code = first_code(e.key);
    screen.print_line(code > 31 ? e.key : std::string(" "));
    if (code < '1' || code > '5') {
      e.speaker().beep();  // the refused key stays shown until the next one replaces it
      continue;
    }
    const char digit = e.key[0];
    if (digit != memory_digits[static_cast<std::size_t>(i - 1)]) ++errors;
    memory_digits[static_cast<std::size_t>(i + 4)] = digit;
    ++i;
  }
  if (skipped) {
    // F9: the places not answered yet get the right digits.
    for (int j = i; j <= places; ++j) {
      screen.locate(place_row(j), digit_col);
      screen.print(std::string(1, memory_digits[static_cast<std::size_t>(j - 1)]));
    }
  }

  for (int j = 1; j <= places; ++j) {
    const char digit = memory_digits[static_cast<std::size_t>(j - 1)];
    const char answer = memory_digits[static_cast<std::size_t>(j + 4)];
    screen.locate(place_row(j), 1);
    screen.print(digit == answer ? std::string("+") : std::string("- (") + digit + ")");
  }
  return errors == 0 ? TryEnd::right : TryEnd::wrong;
}

enum class Retry { yes, no, left };

Retry ask_retry(engine::Engine& e, int errors) {
  static const std::string forgot = to_cp866("Ошибок:");
  static const std::string question = to_cp866("Попробуете еще раз?       (Y/N) _");
  auto& screen = e.screen();
  screen.locate(25, 1);
  std::string count = std::to_string(errors);
  if (count.size() < 2) count.insert(0, 2 - count.size(), ' ');
  screen.print(forgot + count + ".    ");  // as wide as the text it replaces
  screen.locate(25, 18);
  screen.print(question);
  for (;;) {
    screen.locate(25, retry_col);
    engine::read_key(e);
    if (e.left_the_frame()) return Retry::left;
    const platform::KeyCode key = e.skip_flag == 1 ? platform::KeyCode("N") : e.key;
    screen.print(key.size() == 1 && first_code(key) > 32 ? key : std::string(" "));
    if (key == "Y" || key == "y") return Retry::yes;
    if (key == "N" || key == "n") return Retry::no;
    e.speaker().beep();
  }
}

// Removes the marks and the answers and restores the answer underscores of columns 5-8.
void clear_answers(engine::Engine& e) {
  auto& screen = e.screen();
  screen.set_foreground(7);
  for (int j = 1; j <= places; ++j) {
    screen.locate(place_row(j), 1);
    screen.print("    ____");
  }
  screen.locate(25, 1);
  screen.print(std::string(78, ' '));
}

}  // namespace

void digit_memory_exercise(engine::Engine& e) {
  // Padded to the width of the row it replaces.
  static const std::string congratulations = to_cp866("ПОЗДРАВЛЯЕМ! Всё верно!                   ");
  for (;;) {
    int errors = 0;
    const TryEnd end = one_try(e, errors);
    if (end == TryEnd::left) return;
    if (end == TryEnd::right) {
      e.screen().locate(25, 1);
      e.screen().print(congratulations);
      engine::pause_prompt(e);  // moves on to frame_param
      return;
    }
    switch (ask_retry(e, errors)) {
      case Retry::left:
        return;
      case Retry::no:
        e.next_frame = e.frame().frame_param();
        return;
      case Retry::yes:
        clear_answers(e);
        break;
    }
  }
}

}  // namespace zeft::part1
