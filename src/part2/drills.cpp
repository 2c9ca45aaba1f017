/*
 * Finds the drill for the frame's type and runs its own function if set, otherwise its script; an
 * unknown type does nothing.
 */
#include "part2/drills.h"

#include "part2/drill_table.h"

namespace zeft::part2 {

void run_drill(engine::Engine& e) {
  const Drill* drill = find_drill(e.frame_type);
  if (drill == nullptr) return;
  if (drill->own_handler != nullptr) {
    drill->own_handler(e);
  } else {
    run_scripted_drill(e, *drill);
  }
}

}  // namespace zeft::part2
