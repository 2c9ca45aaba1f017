// The line editor. It edits in place on the frame's screen: the typed characters are shown where
// they go, deletions blank the cells after them, and a full field answers with the blinking Enter
// mark three cells on. Latin small letters are stored as capitals, the form answers compare in.
#include "engine/line_input.h"

#include <iterator>

#include "engine/course_rules.h"
#include "engine/key_input.h"
#include "engine/screen_writes.h"

namespace zeft::engine {

namespace {

// The Enter mark: a left-pointing triangle, a horizontal line and a lower right corner.
constexpr char enter_mark[] = {17, static_cast<char>(196), static_cast<char>(217)};
static_assert(std::size(enter_mark) == full_field_mark_width);
// Enter and deletions blank the cells after the field, where the mark may stand.
constexpr int cells_after_field = 7;
constexpr int cells_blanked_by_deletion = 8;

bool is_small_latin(const platform::KeyCode& key) { return key.size() == 1 && key[0] >= 'a' && key[0] <= 'z'; }

void to_capital(platform::KeyCode& key) {
  if (is_small_latin(key)) key[0] = static_cast<char>(key[0] - 32);
}

void put_blanks(Engine& e, int count) {
  if (count > 0) write_in_row(e.screen(), std::string(static_cast<std::size_t>(count), ' '));
}

// A full field refuses the key: the mark three cells on, where it fits on the row, and a beep.
void refuse_full_field(Engine& e) {
  auto& screen = e.screen();
  const int a = screen.attribute_at(e.row, e.col - 1);
  screen.set_foreground(e.mark_colour);
  if (e.col + full_field_mark_room <= platform::screen_cols) {
    screen.locate(e.row, e.col + full_field_mark_offset);
    write_in_row(screen, std::string_view(enter_mark, full_field_mark_width));
  }
  screen.set_foreground(a % 16);
  e.speaker().beep();
}

enum class KeyOutcome {
  line_ended,  // Enter or a hot key: the editor returns
  step_back,   // a deletion (or none): the checks of the first step run again
  read_again,  // the key was ignored or refused
  store,       // `key` is to be stored
};

bool two_char_key_ending(const platform::KeyCode& key, std::uint8_t last) {
  return key.size() == 2 && static_cast<std::uint8_t>(key[1]) == last;
}

KeyOutcome take_one_key(Engine& e, LineEdit& edit) {
  auto& screen = e.screen();
  screen.locate(e.row, e.col);
  screen.show_cursor(true);
  read_key(e);
  if (e.left_the_frame() || e.skip_flag == 1) return KeyOutcome::line_ended;

  if (two_char_key_ending(e.key, platform::scan::right)) {
    // The character the screen shows under the cursor is taken over without being written again.
    if (edit.input_room == 0) e.speaker().beep();
    const std::uint8_t shown = screen.char_at(e.row, e.col);
    e.key = platform::KeyCode(1, shown == 0 ? ' ' : static_cast<char>(shown));
    return KeyOutcome::store;
  }
  const bool left = two_char_key_ending(e.key, platform::scan::left);
  if (e.key.size() == 2 && !left) return KeyOutcome::read_again;

  if (e.key == platform::keys::enter) {
    screen.locate(e.row, e.col);
    put_blanks(e, edit.input_room + cells_after_field);
    trim_line(edit);
    return KeyOutcome::line_ended;
  }
  if (e.key == platform::keys::backspace || left) {
    if (!edit.input_line.empty()) {
      edit.input_line.pop_back();
      ++edit.input_room;
      --e.col;
      screen.locate(e.row, e.col);
      screen.show_cursor(true);
      put_blanks(e, cells_blanked_by_deletion);
    }
    return KeyOutcome::step_back;
  }
  if (edit.input_room == 0) {
    refuse_full_field(e);
    return KeyOutcome::read_again;
  }
  if (e.upper_fold == 1) to_capital(e.key);
  if (e.key >= " ") write_in_row(screen, e.key);  // control characters are stored unseen
  return KeyOutcome::store;
}

}  // namespace

LineEdit line_input(Engine& e, LineField field) {
  e.row = field.row;
  e.col = field.col;
  if (!field.keeps_typed_ahead) flush_keys(e);
  LineEdit edit{std::string(), field.room, 1};
  line_input_more(e, edit);
  return edit;
}

void line_input_more(Engine& e, LineEdit& edit) {
  for (;;) {
    // The field has run over (Right arrow on a full field), or typing has filled its row. A field
    // that starts beyond the row still waits for a key: returning at once would make a frame that
    // leads to itself run again and again without ever reading a key (Esc included).
    if (edit.input_room < 0 || (e.col > platform::screen_cols && !edit.input_line.empty())) {
      trim_line(edit);
      return;
    }
    KeyOutcome outcome;
    do {
      outcome = take_one_key(e, edit);
    } while (outcome == KeyOutcome::read_again);
    if (outcome == KeyOutcome::line_ended) return;
    if (outcome == KeyOutcome::step_back) continue;

    if (e.key == " " && edit.line_start == 1) continue;  // leading blanks are dropped
    edit.line_start = 0;
    to_capital(e.key);
    edit.input_line += e.key;
    --edit.input_room;
    ++e.col;
  }
}

void trim_line(LineEdit& edit) {
  while (!edit.input_line.empty() && edit.input_line.back() == ' ') edit.input_line.pop_back();
}

}  // namespace zeft::engine
