// The drills that are not a straight line of steps, each a plain function over the engine state.
#pragma once

#include "engine/engine.h"

namespace zeft::part2 {

// Types 37 and 38 of the QUEST lesson: type a letter, recall the next with F1; type 38 then ends
// the line with Enter in the cell after the recalled letter.
void quest_letter_drill(engine::Engine& e);

// Type 39: Ins with Num Lock on. The keypad "0" is the branch for a learner whose Num Lock is on
// (on_right); Ins itself, or F9, is the way on (on_wrong).
void num_lock_ins_drill(engine::Engine& e);

// Type 56: F2 and a typed "U" bring back "STR", drawn over the echoed "U".
void f2_drill(engine::Engine& e);

// Type 57: F4 and a typed "I" skip to the "I", which stays on the screen.
void f4_drill(engine::Engine& e);

// Type 59: Esc abandons the line (a backslash, then the next row at column 9), F3 brings the whole
// line back, Enter ends it. Esc is the wanted key at the first step, so it does not end the drill.
void esc_drill(engine::Engine& e);

}  // namespace zeft::part2
