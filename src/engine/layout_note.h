// A learner whose keyboard is set to Russian letters types Cyrillic where the course takes only
// Latin letters (Y or N, a drill's text). The layout plays the part of the PC's keyboard driver,
// so the letter meant cannot be guessed (Н on the Y key may well mean «Нет»): the key is refused
// as any wrong key is, and the status line says why and how to switch.
#pragma once

#include <string_view>

#include "engine/engine.h"
#include "platform/key_code.h"

namespace zeft::engine {

// The note, as written in the source (UTF-8); 75 characters, so that it fits the 79 cells that a
// clear of the status line blanks.
inline constexpr std::string_view layout_note_text =
    "Включена русская раскладка: переключите её на латинскую (обычно Alt+Shift).";

// Whether `key` is one Cyrillic letter.
bool is_cyrillic_key(const platform::KeyCode& key);

// Clears the status line and writes the note there with the cursor hidden.
void show_layout_note(Engine& e);

// At a question that refuses `key` and asks again: the note for a Cyrillic letter; for any other
// key, the status line cleared of a note still shown. `note_shown` says, between keys, whether the
// note stands.
void note_refused_key(Engine& e, const platform::KeyCode& key, bool& note_shown);

}  // namespace zeft::engine
