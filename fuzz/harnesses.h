// The fuzz harnesses: each takes arbitrary bytes, feeds them to one reader of outside input, and
// aborts only when the code under test breaks one of its own promises (a crash or a sanitizer
// report is caught by the tools). The libFuzzer programs call them, and so does the release test
// suite, which replays every committed regression case through the same functions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace zeft::fuzz {

using Input = std::span<const std::uint8_t>;

// The six course data files and NAME cut from the input, written into a fresh folder, and a part
// program run on them with keys from the rest of the input, headless.
void fuzz_course_frames(Input data);
// The text renderer over an arbitrary text buffer and a starting place on the screen.
void fuzz_text_renderer(Input data);
// The learner file read, marked and written back: reserved bytes survive, the fields read sanely.
void fuzz_learner_record(Input data);
// The music-notation parser: notes with finite, non-negative times, or a refusal that points into
// the tune.
void fuzz_music_notation(Input data);
// The terminal's key decoder over arbitrary bytes, fed whole and in pieces.
void fuzz_key_decoder(Input data);
// The course compiler over an arbitrary lesson source.
void fuzz_course_source(Input data);
// The DOS practice prompt's commands over arbitrary lines and keys.
void fuzz_dos_prompt(Input data);
// DOS's line editor over arbitrary keys.
void fuzz_dos_line_editor(Input data);
// The stored forms of a practice frame's disks and goal, and the practice file, over arbitrary bytes.
void fuzz_dos_stored_forms(Input data);

struct Harness {
  std::string_view name;  // also the folder name under fuzz/corpus/ and fuzz/regressions/
  void (*run)(Input);
};

inline constexpr Harness harnesses[] = {
    {"course_frames", fuzz_course_frames},
    {"text_renderer", fuzz_text_renderer},
    {"learner_record", fuzz_learner_record},
    {"music_notation", fuzz_music_notation},
    {"key_decoder", fuzz_key_decoder},
    {"course_source", fuzz_course_source},
    {"dos_prompt", fuzz_dos_prompt},
    {"dos_line_editor", fuzz_dos_line_editor},
    {"dos_stored_forms", fuzz_dos_stored_forms},
};

// Breaks off the run with a message naming the broken promise (a finding, as a crash would be).
[[noreturn]] void broken(std::string_view promise);

}  // namespace zeft::fuzz
