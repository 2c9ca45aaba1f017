#include "engine/frame_loop.h"

#include "engine/rendering.h"

namespace zeft::engine {

void frame_loop(Engine& e, FrameStep dispatch, FrameStep move_on) {
  for (;;) {
    load_frame(e);
    // A handler that leaves next_frame as it is runs again on the frame as drawn.
    do {
      dispatch(e);
    } while (e.next_frame == e.current_frame);
    move_on(e);
    e.current_frame = e.next_frame;
  }
}

}  // namespace zeft::engine
