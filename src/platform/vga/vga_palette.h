// The colours of the VGA text screen: the 16 colours of the text mode, in the PC's order (bit 0
// blue, bit 1 green, bit 2 red, bit 3 bright; colour 6 is brown, not dark yellow), and the two
// shades of a monochrome monitor's phosphor.
#pragma once

#include <array>
#include <cstdint>

namespace zeft::platform {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  friend constexpr bool operator==(const Rgb&, const Rgb&) = default;
};

constexpr Rgb rgb_of(std::uint32_t hex) {
  return Rgb{static_cast<std::uint8_t>(hex >> 16), static_cast<std::uint8_t>(hex >> 8), static_cast<std::uint8_t>(hex)};
}

inline constexpr std::array<Rgb, 16> vga_palette = {
    rgb_of(0x000000),  // 0 black
    rgb_of(0x0000AA),  // 1 blue
    rgb_of(0x00AA00),  // 2 green
    rgb_of(0x00AAAA),  // 3 cyan
    rgb_of(0xAA0000),  // 4 red
    rgb_of(0xAA00AA),  // 5 magenta
    rgb_of(0xAA5500),  // 6 brown
    rgb_of(0xAAAAAA),  // 7 light grey
    rgb_of(0x555555),  // 8 dark grey
    rgb_of(0x5555FF),  // 9 light blue
    rgb_of(0x55FF55),  // 10 light green
    rgb_of(0x55FFFF),  // 11 light cyan
    rgb_of(0xFF5555),  // 12 light red
    rgb_of(0xFF55FF),  // 13 light magenta
    rgb_of(0xFFFF55),  // 14 yellow
    rgb_of(0xFFFFFF),  // 15 white
};
static_assert(vga_palette.size() == 16);

// A monochrome monitor lights its phosphor in two strengths on black.
struct Phosphor {
  Rgb normal;
  Rgb intense;
};

inline constexpr Phosphor green_phosphor{rgb_of(0x18B030), rgb_of(0x66FF80)};
inline constexpr Phosphor white_phosphor{rgb_of(0xAAAAAA), rgb_of(0xFFFFFF)};

}  // namespace zeft::platform
