/*
 * Drops typed-ahead keys before each read, until quit_flag or back_flag is set.
 */
#include "engine/leave_only_frame.h"

#include "engine/key_input.h"

namespace zeft::engine {

void leave_only_frame(Engine& e) {
  do {
    await_key(e);
  } while (e.quit_flag == 0 && e.back_flag == 0);
}

}  // namespace zeft::engine
