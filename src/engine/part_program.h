// A part program as the frame loop runs it: its start-up (data set, learner record, screen), its
// dispatch of frames to its handlers and its moving-on checks, all over the engine state. One
// object serves one run; what a part keeps from one frame to the next beside the engine state
// (part 1: the practice prompt's DOS) is the object's own, made and gone with it.
#pragma once

#include "engine/engine.h"

namespace zeft::engine {

// A handler or routine over the engine state alone (`void ask_answer(Engine&)`).
using FrameStep = void (*)(Engine&);

class PartProgram {
 public:
  explicit PartProgram(Part p) : part(p) {}
  virtual ~PartProgram() = default;
  PartProgram(const PartProgram&) = delete;
  PartProgram& operator=(const PartProgram&) = delete;

  // Opens the part's data set, reads the learner record and sets up the screen; next_frame is the
  // first frame to show.
  virtual void start_up(Engine& e) = 0;
  // Runs the handler of the frame on the screen.
  virtual void dispatch(Engine& e) = 0;
  // The checks once the handler has chosen next_frame: the leave frames, the other data set, the
  // hand-over to another program.
  virtual void move_on(Engine& e) = 0;

  const Part part;  // the engine it runs in
};

}  // namespace zeft::engine
