/*
 * Turns typed path components into fixed eleven-character directory names, and compares, prints
 * and renames them in that form. parse splits the text at its dot and passes each half to
 * fill_part, which writes over the blanks the constructor put in raw_. Because every name has the
 * same blank-padded length, matching and renaming work position by position, and text() drops the
 * padding again for display.
 */
#include "dos/file_name.h"

#include <algorithm>
#include <utility>

#include "platform/code_page.h"

namespace zeft::dos {
namespace {

constexpr std::string_view forbidden_chars = "\"/\\[]:|<>+=;, ";

// Fills one part (name or extension) of the raw form from `text`, cutting what does not fit.
bool fill_part(std::string_view text, char* out, std::size_t room, bool pattern_allowed) {
  std::size_t used = 0;
  for (char ch : text) {
    const auto byte = static_cast<unsigned char>(ch);
    // Tested before the room check, so a bad character is refused even where the part has already
    // run past its length and would be cut.
    if (byte < 32 || is_forbidden_name_char(byte)) return false;
    if ((ch == '*' || ch == '?') && !pattern_allowed) return false;
    if (ch == '*') {
      std::fill(out + used, out + room, '?');
      return true;
    }
    if (used < room) out[used++] = platform::to_upper_cp866(ch);
  }
  return true;
}

}  // namespace

bool is_forbidden_name_char(unsigned char ch) {
  return ch != 0 && forbidden_chars.find(static_cast<char>(ch)) != std::string_view::npos;
}

bool is_dot_name(std::string_view text) { return text == "." || text == ".."; }

std::optional<FileName> FileName::parse(std::string_view text, bool pattern_allowed) {
  if (text.empty() || is_dot_name(text)) return std::nullopt;
  const auto dot = text.find('.');
  const std::string_view name = text.substr(0, dot);
  // A trailing dot gives an empty extension, so "A." and "A" parse alike. A lone "*" leaves the
  // extension blank, so it is not the same as any().
  const std::string_view ext = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
  if (name.empty() || ext.find('.') != std::string_view::npos) return std::nullopt;
  FileName result;
  if (!fill_part(name, result.raw_.data(), name_chars, pattern_allowed)) return std::nullopt;
  if (!fill_part(ext, result.raw_.data() + name_chars, ext_chars, pattern_allowed)) return std::nullopt;
  return result;
}

FileName FileName::any() {
  FileName result;
  result.raw_.fill('?');
  return result;
}

std::string FileName::text() const {
  // For an all-blank part find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is
  // empty.
  auto trimmed = [](std::string_view part) { return std::string(part.substr(0, part.find_last_not_of(' ') + 1)); };
  std::string out = trimmed(name_part());
  const std::string ext = trimmed(ext_part());
  if (!ext.empty()) out += "." + ext;
  return out;
}

std::string FileName::listing_column() const { return std::string(name_part()) + " " + std::string(ext_part()); }

bool FileName::is_pattern() const { return std::find(raw_.begin(), raw_.end(), '?') != raw_.end(); }

bool FileName::matches_everything() const {
  return std::all_of(raw_.begin(), raw_.end(), [](char ch) { return ch == '?'; });
}

bool FileName::matches(const FileName& pattern) const {
  for (std::size_t i = 0; i < raw_.size(); ++i) {
    // '?' also accepts a padding blank, so "A?.TXT" matches "A.TXT".
    if (pattern.raw_[i] != '?' && pattern.raw_[i] != raw_[i]) return false;
  }
  return true;
}

FileName FileName::renamed_by(const FileName& pattern) const {
  FileName out = pattern;
  for (std::size_t i = 0; i < raw_.size(); ++i) {
    if (out.raw_[i] == '?') out.raw_[i] = raw_[i];
  }
  // A '?' over the blank end of a shorter name leaves a blank: the part ends there, so that no
  // name holds a blank inside it.
  for (auto [from, to] : {std::pair{std::size_t{0}, name_chars}, std::pair{name_chars, name_chars + ext_chars}}) {
    const auto blank = std::find(out.raw_.begin() + static_cast<std::ptrdiff_t>(from),
                                 out.raw_.begin() + static_cast<std::ptrdiff_t>(to), ' ');
    std::fill(blank, out.raw_.begin() + static_cast<std::ptrdiff_t>(to), ' ');
  }
  return out;
}

}  // namespace zeft::dos
