// Frame text markup: UTF-8 text with colour names in braces, turned into the code page 866 bytes
// and inline colour codes that the text renderer reads, and back.
//
//   {yellow}  a foreground code (colour_names.h)     {bg:blue}  a background code (20-27)
//   {tab}     the tabulation byte (eight blanks)      {{         a literal "{"
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zeft::course {

// One element of a text as the renderer sees it.
struct TextToken {
  enum class Kind { character, blank, tab, code };
  Kind kind = Kind::character;
  std::uint8_t byte = 0;
  // Screen columns it takes: 1 for characters and blanks, 8 for the tabulation, 0 for a code.
  int columns() const { return kind == Kind::tab ? 8 : kind == Kind::code ? 0 : 1; }
};

// The bytes the renderer takes as something other than a character: colour codes, the
// tabulation and the segment end.
bool is_renderer_control(std::uint8_t byte);

// Parses markup text. Problems (unknown markup, a character code page 866 lacks, a character that
// the renderer would take as a code) are appended to `errors`; the tokens hold what could be read.
std::vector<TextToken> parse_markup(std::string_view text, std::vector<std::string>& errors);

std::string bytes_of(const std::vector<TextToken>& tokens);

// Plain text (feedback lines, hints, answers) in code page 866; a character the code page lacks is
// appended to `errors` and left out.
std::string encode_plain(std::string_view text, std::vector<std::string>& errors);

// The markup that gives `bytes` back (renderer bytes: no segment end).
std::string markup_of(std::string_view bytes);

// "U+263A ☺" style naming of a character for messages.
std::string describe_character(char32_t ch);

}  // namespace zeft::course
