// The drill steps that part 2's drills are built from; the typing step also serves part 1's guided
// typing exercise (with its own prompt). Each step reads keys at (row, col) with read_key, never
// flushing, so keys typed ahead are taken in order, and ends completed or interrupted (Esc or F7:
// the hot-key step has set next_frame, and the step draws nothing more). F9 counts as the right
// key in every step. A wrong key clears the status line, beeps (except where a prompt says not)
// and leaves the step's prompt at row 25, column 1; the same step then asks again.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/engine.h"

namespace zeft::engine {

enum class StepEnd { completed, interrupted };

// The prompts for wrong keys, as written in the source (UTF-8). Their lengths in characters are
// fixed: the runs of blanks are part of them.
namespace drill_prompt {
inline constexpr std::string_view enter_expected = "Нажмите      ENTER <─┘";
inline constexpr std::string_view f1_expected = "Нажмите   клавишу F1. Появится следующий символ.                  ";
inline constexpr std::string_view f5_expected = "Нажмите   клавишу F5. Появится    @ .    ";
// The named-key step puts the key's name between these two.
inline constexpr std::string_view named_key_head = "Нажмите клавишу  ";
inline constexpr std::string_view named_key_tail = " .   ";
inline constexpr std::string_view ins_num_lock = "Получился 0: Num Lock включён. Нажмите его и Ins.  ";
inline constexpr std::string_view ins_expected = "      Нажмите    Ins .   ";
inline constexpr std::string_view del_num_lock = "Num Lock   включен! Нажмите его опять и затем Del.";
inline constexpr std::string_view del_expected = "Нажмите клавишу  Del .   ";
inline constexpr std::string_view esc_expected = "Нажмите клавишу Esc, чтобы отказаться от строки.    ";
}  // namespace drill_prompt

// Part 2's prompt for a wrong character; part 1's guided typing uses "   Напишите   ". Either is
// followed by the expected character.
inline constexpr std::string_view typing_prompt_part2 = "Напечатайте   ";
inline constexpr std::string_view typing_prompt_part1 = "   Напишите   ";

// A system text written in the source as UTF-8, in code page 866; each distinct text is converted
// once and kept for the rest of the run.
const std::string& system_text(std::string_view utf8);

// Writes `cp866` at row 25, column 1 with the cursor hidden (the caller has cleared the line).
void write_drill_prompt(Engine& e, std::string_view cp866);

// Puts the cursor at (row, col), visible, and reads a key; true when Esc or F7 ended the wait.
bool read_drill_key(Engine& e);

// drill_text (code page 866) typed character by character, a-z folded to A-Z; Enter (13) is written
// as a line end. `wrong_prompt` (UTF-8) precedes the expected character in the prompt.
StepEnd typing_step(Engine& e, std::string_view drill_text, std::string_view wrong_prompt = typing_prompt_part2);
// F1 writes drill_text (code page 866) at (row, col); col stays.
StepEnd f1_step(Engine& e, std::string_view drill_text);
// F5 writes "@" at (row, col).
StepEnd f5_step(Engine& e);
// Waits for the extended key whose scan code is drill_scan; drill_text (code page 866) is its name
// in the prompt.
StepEnd named_key_step(Engine& e, std::string_view drill_text, std::uint8_t drill_scan);
// Waits for Ins; the keypad "0" (Num Lock on) is refused with its own prompt.
StepEnd ins_step(Engine& e);
// Loads (row, col) from the frame record and waits for Del; the keypad "." (Num Lock on) gets its
// own prompt without a beep. On completion next_frame = frame_param.
StepEnd del_step(Engine& e);

}  // namespace zeft::engine
