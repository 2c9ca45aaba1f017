// Code page 866 (Russian DOS), the character set of every byte the course stores and shows, and the
// UTF-8 helpers that the front-ends and tools use to reach it. The glyph table is the PC's: codes
// 1-31 and 127 have their pictures (smileys, arrows, triangles, the house), 0 shows as a blank,
// 128-255 are Cyrillic, box drawing and the rest of the code page.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zeft::platform {

// The Unicode character shown for each byte.
extern const std::array<char32_t, 256> cp866_glyphs;

inline char32_t glyph_of(std::uint8_t byte) { return cp866_glyphs[byte]; }

// The byte whose glyph is `ch`, if the code page has it. Blank maps to 32, not to 0; the pictures
// of codes 1-31 and 127 map back to those codes.
std::optional<std::uint8_t> cp866_from_unicode(char32_t ch);

// Whether `byte` is a Cyrillic letter of the code page (А-я, Ё, ё and the Ukrainian and
// Belarusian letters).
constexpr bool is_cyrillic_letter(std::uint8_t byte) {
  return (byte >= 0x80 && byte <= 0xAF) || (byte >= 0xE0 && byte <= 0xF7);
}

// A byte in capitals as DOS with the Russian code page writes names: through the country's case
// table, which takes a-z, а-я, ё and the small Ukrainian and Belarusian letters (є ї ў) to their
// capitals and leaves every other byte as it is.
constexpr char to_upper_cp866(char ch) {
  const auto byte = static_cast<std::uint8_t>(ch);
  if (byte >= 'a' && byte <= 'z') return static_cast<char>(byte - 'a' + 'A');
  if (byte >= 0xA0 && byte <= 0xAF) return static_cast<char>(byte - 0x20);                // а-п: 0x80-0x8F
  if (byte >= 0xE0 && byte <= 0xEF) return static_cast<char>(byte - 0x50);                // р-я: 0x90-0x9F
  if (byte >= 0xF1 && byte <= 0xF7 && byte % 2 == 1) return static_cast<char>(byte - 1);  // ё є ї ў
  return ch;
}
std::string to_upper_cp866(std::string_view text);

// Appends the UTF-8 form of `ch`.
void append_utf8(std::string& out, char32_t ch);

// Decodes one UTF-8 character from `text` at `pos` and advances `pos`. An invalid or truncated
// sequence yields U+FFFD and advances by one byte, so decoding always makes progress.
char32_t next_utf8(std::string_view text, std::size_t& pos);

// Code page 866 bytes to UTF-8 through the glyph table (every byte becomes its glyph).
std::string cp866_to_utf8(std::string_view bytes);

// UTF-8 text to code page 866 bytes; nullopt names the first character the code page lacks
// (through `bad`, when given).
std::optional<std::string> utf8_to_cp866(std::string_view text, char32_t* bad = nullptr);

// The code page 866 form of a text written in the source as UTF-8 (the system's own texts). Throws
// std::invalid_argument for a character the code page lacks: a fault of the program, not of input.
std::string to_cp866(std::string_view utf8);

}  // namespace zeft::platform
