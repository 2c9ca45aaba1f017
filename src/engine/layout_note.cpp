/*
 * Tells a Cyrillic letter from other refused keys by its single code page 866 byte and keeps the
 * status-line note in step with the caller's note_shown.
 */
#include "engine/layout_note.h"

#include <string>

#include "engine/rendering.h"
#include "platform/code_page.h"

namespace zeft::engine {

bool is_cyrillic_key(const platform::KeyCode& key) {
  return key.size() == 1 && platform::is_cyrillic_letter(static_cast<std::uint8_t>(key[0]));
}

void show_layout_note(Engine& e) {
  static const std::string note = platform::to_cp866(layout_note_text);
  clear_status_line(e);
  auto& screen = e.screen();
  screen.locate(platform::screen_rows, 1);
  screen.print(note);
}

void note_refused_key(Engine& e, const platform::KeyCode& key, bool& note_shown) {
  if (is_cyrillic_key(key)) {
    show_layout_note(e);
    note_shown = true;
  } else if (note_shown) {
    // Cleared only while the note stands, so other text on the line is left alone.
    clear_status_line(e);
    note_shown = false;
  }
}

}  // namespace zeft::engine
