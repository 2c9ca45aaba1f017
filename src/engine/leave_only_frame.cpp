/*
 * Repeats await_key until a key raises quit_flag or back_flag.
 */
#include "engine/leave_only_frame.h"

#include "engine/key_input.h"

namespace zeft::engine {

void leave_only_frame(Engine& e) {
  do {
    await_key(e);
  } while (!e.left_the_frame());
}

}  // namespace zeft::engine
