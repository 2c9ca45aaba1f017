// How a code page 866 byte is shown on a terminal whose character set lacks its glyph (a locale
// that is not UTF-8): through the terminal's line-drawing set where it has a close picture, else
// through an ASCII character that suggests it (Cyrillic transliterated letter by letter).
#pragma once

#include <array>
#include <cstdint>

namespace zeft::platform {

struct GlyphFallback {
  char line_drawing = 0;  // the terminal's alternate-character-set letter (curses ACS), 0: none
  char ascii = '?';
  friend bool operator==(const GlyphFallback&, const GlyphFallback&) = default;
};

extern const std::array<GlyphFallback, 256> glyph_fallbacks;

inline GlyphFallback glyph_fallback(std::uint8_t byte) { return glyph_fallbacks[byte]; }

}  // namespace zeft::platform
