// File names as a DOS directory holds them: eight characters of name and three of extension,
// blank-padded, letters in capitals. In a pattern '?' stands for any one character, and '*' has
// already been turned into the '?'s that fill the rest of its part.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace zeft::dos {

class FileName {
 public:
  static constexpr std::size_t name_chars = 8;
  static constexpr std::size_t ext_chars = 3;

  FileName() { raw_.fill(' '); }

  // One path component as DOS reads it: small letters in capitals (platform::to_upper_cp866),
  // a name part longer than eight or an extension longer than three cut to its first characters,
  // '*' filling the rest of its part with '?' (what follows a '*' in that part is dropped).
  // nullopt: an empty name, a second '.', a control character or one of "/\[]:|<>+=;, (and '*'
  // or '?' when no pattern is allowed).
  // "." and ".." are not names: see is_dot_name.
  static std::optional<FileName> parse(std::string_view text, bool pattern_allowed);
  // "*.*": every name.
  static FileName any();

  std::string text() const;            // "LETTER.TXT", "README", "?????.TXT"
  std::string listing_column() const;  // "LETTER   TXT": the 12 characters of a DIR line
  std::string_view name_part() const { return {raw_.data(), name_chars}; }
  std::string_view ext_part() const { return {raw_.data() + name_chars, ext_chars}; }
  bool is_pattern() const;
  bool matches_everything() const;  // a pattern of '?' only, as "*.*"
  // Whether this name (not a pattern) is one the pattern stands for.
  bool matches(const FileName& pattern) const;
  // The name that COPY or REN gives a file of this name when the new name is `pattern`: each '?'
  // takes the character of this name in its place.
  FileName renamed_by(const FileName& pattern) const;

  friend bool operator==(const FileName&, const FileName&) = default;

 private:
  std::array<char, name_chars + ext_chars> raw_;
};

bool is_dot_name(std::string_view text);  // "." or ".."
// Characters that no file name may hold (besides the control characters).
bool is_forbidden_name_char(unsigned char ch);

}  // namespace zeft::dos
