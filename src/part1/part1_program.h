// The part-1 program: its start-up, its dispatch of frames to handlers, and its moving-on checks
// (the leave frames, the other data set, the hand-over to part 2 at its frame 78). It keeps the
// practice prompt's DOS from one practice frame to the next for as long as it runs.
#pragma once

#include <variant>

#include "dos/session.h"
#include "engine/engine.h"
#include "engine/part_program.h"

namespace zeft::part1 {

// The practice prompt's kind of handler: it works on the DOS that the program keeps as well.
using PracticeStep = void (*)(engine::Engine&, dos::Session&);
// A function of part 1's dispatch table; the other handlers work on the engine state alone.
using HandlerStep = std::variant<engine::FrameStep, PracticeStep>;

// The function dispatch runs for a frame of this type and mode (a null FrameStep: none of part 1's).
HandlerStep handler_for(int frame_type, char frame_mode);

class Part1Program : public engine::PartProgram {
 public:
  Part1Program() : PartProgram(engine::Part::one) {}

  void start_up(engine::Engine& e) override;
  void dispatch(engine::Engine& e) override;
  void move_on(engine::Engine& e) override;

  // The practice prompt's DOS, made by the first practice frame and kept, with what the learner
  // did there, until the program ends.
  dos::Session& practice() { return practice_; }

 private:
  dos::Session practice_;
};

}  // namespace zeft::part1
