#include "engine/frame_loop.h"

#include "engine/rendering.h"

namespace zeft::engine {

void frame_loop(Engine& e, PartProgram& program) {
  for (;;) {
    load_frame(e);
    // A handler that leaves next_frame as it is runs again on the frame as drawn.
    do {
      program.dispatch(e);
    } while (e.next_frame == e.current_frame);
    program.move_on(e);
    e.current_frame = e.next_frame;
  }
}

}  // namespace zeft::engine
