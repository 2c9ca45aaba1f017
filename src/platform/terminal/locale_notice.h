// A locale whose character set has no Cyrillic letters (LANG unset, say, which means "C") cannot
// read the Russian letters the learner types, and the keyboard would drop them without a word.
// The first program of a run says so in one sentence before it takes the terminal over, and gives
// the learner a few seconds to read it (Enter goes on at once); the programs it hands over to stay
// silent.
#pragma once

#include <array>
#include <chrono>

namespace zeft::platform {

// The environment variable by which the first program tells the later ones that the sentence was
// said.
inline constexpr const char* locale_notice_setting = "ZEFT_LOCALE_NOTICE_SHOWN";
inline constexpr std::chrono::seconds locale_notice_wait{4};

// Whether a one-byte character set (the character of each byte 128-255, 0: none) has Cyrillic
// letters.
bool has_cyrillic_letters(const std::array<char32_t, 128>& high_bytes);

// Writes the sentence to the standard error and waits, once in a run.
void tell_cyrillic_unreadable_once();

}  // namespace zeft::platform
