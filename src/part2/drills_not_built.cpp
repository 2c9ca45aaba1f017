// Stand-in for the drills still to come: the frame waits for a key, so the hot keys lead on.
#include "engine/key_input.h"
#include "part2/drills.h"

namespace zeft::part2 {

void run_drill(engine::Engine& e) { engine::read_key(e); }

}  // namespace zeft::part2
