// The message that the title screen shows while Ctrl and both Shift keys are held down. It is kept
// scrambled so that it does not show in the program file: each character is a table byte XOR a
// running key, and a zero result ends the message.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace zeft::part1 {

inline constexpr std::array<std::uint8_t, 32> hidden_message_table = {
    0x34, 0xB2, 0xA3, 0x06, 0x8A, 0xC7, 0x4B, 0x4F, 0x57, 0x6A, 0x92, 0x53, 0x2E, 0x59, 0x20, 0x4B,
    0x49, 0x62, 0x00, 0xE5, 0x4D, 0x4D, 0x71, 0x2F, 0x9A, 0xC1, 0xDC, 0xA9, 0xC4, 0x12, 0x5D, 0x9A,
};
inline constexpr std::uint8_t hidden_message_first_key = 0xA7;

// The message in code page 866.
std::string hidden_message();

}  // namespace zeft::part1
