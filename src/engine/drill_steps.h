// The drill steps that part 2's drills are built from; the typing step also serves part 1's guided
// typing exercise (with its own prompt). Each step reads keys at (row, col) with read_key, never
// flushing, and ends completed or interrupted (Esc or F7).
#pragma once

#include <string_view>

#include "engine/engine.h"

namespace zeft::engine {

enum class StepEnd { completed, interrupted };

// Part 2's prompt for a wrong character; part 1's guided typing uses "   Напишите   ".
inline constexpr std::string_view typing_prompt_part2 = "Напечатайте   ";
inline constexpr std::string_view typing_prompt_part1 = "   Напишите   ";

// drill_text typed character by character; `wrong_prompt` (UTF-8) precedes the expected character.
StepEnd typing_step(Engine& e, std::string_view wrong_prompt = typing_prompt_part2);
StepEnd f1_step(Engine& e);
StepEnd f5_step(Engine& e);
StepEnd named_key_step(Engine& e);
StepEnd ins_step(Engine& e);
StepEnd del_step(Engine& e);

}  // namespace zeft::engine
