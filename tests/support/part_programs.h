// A part program for one run, for the tests that run either part the same way.
#pragma once

#include <memory>

#include "engine/part_program.h"
#include "part1/part1_program.h"
#include "part2/part2_program.h"

namespace zeft::testing {

inline std::unique_ptr<engine::PartProgram> new_part_program(engine::Part part) {
  if (part == engine::Part::one) return std::make_unique<part1::Part1Program>();
  return std::make_unique<part2::Part2Program>();
}

}  // namespace zeft::testing
