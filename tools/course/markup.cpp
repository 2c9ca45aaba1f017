/*
 * Text goes two ways here. parse_markup turns UTF-8 with names in braces into tokens and bytes_of
 * joins their bytes for the renderer, while markup_of writes such bytes as markup again.
 * encode_plain gives braces no meaning. Problems are appended to the caller's `errors` and the
 * scan mostly goes on, so the result alone doesn't tell whether the text was good: look at
 * `errors` too.
 */
#include "markup.h"

#include <cstdio>

#include "colour_names.h"
#include "engine/course_rules.h"
#include "platform/code_page.h"

namespace zeft::course {

namespace {

constexpr std::uint8_t tab_byte = engine::stream_code::tab;

}  // namespace

bool is_renderer_control(std::uint8_t byte) { return engine::is_stream_code(byte); }

// %04X pads to at least four digits, so the letter A gives "A" (U+0041); eight digits, the longest
// a char32_t needs, still fit the 16 bytes.
std::string describe_character(char32_t ch) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(ch));
  std::string out = "\"";
  platform::append_utf8(out, ch);
  return out + "\" (" + code + ")";
}

std::vector<TextToken> parse_markup(std::string_view text, std::vector<std::string>& errors) {
  std::vector<TextToken> tokens;
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (text[pos] == '{') {
      // The doubled brace is tested before the search for "}", or "{{" would be read as the start
      // of a name.
      if (pos + 1 < text.size() && text[pos + 1] == '{') {
        tokens.push_back({TextToken::Kind::character, '{'});
        pos += 2;
        continue;
      }
      // For "{yellow}" at pos 0, close is 7, the name is the 6 characters from 1, and pos becomes
      // 8.
      const std::size_t close = text.find('}', pos);
      if (close == std::string_view::npos) {
        // With no "}" there is no telling where the name ends, so parsing stops here; the tokens
        // before it are kept.
        errors.push_back("unclosed markup \"" + std::string(text.substr(pos)) + "\" (write {{ for a literal brace)");
        break;
      }
      const std::string_view name = text.substr(pos + 1, close - pos - 1);
      // Moved on before the name is looked up, so an unknown name costs one error and the text
      // after it is still read.
      pos = close + 1;
      if (name == "tab") {
        tokens.push_back({TextToken::Kind::tab, tab_byte});
      } else if (name.starts_with("bg:")) {
        // The index found here is added to background_code_base; markup_of subtracts the same base
        // to index background_names, so the two must keep one order.
        if (auto bg = background_of(name.substr(3)))
          tokens.push_back({TextToken::Kind::code, static_cast<std::uint8_t>(background_code_base + *bg)});
        else
          errors.push_back("unknown background {" + std::string(name) +
                           "}; the backgrounds are black, blue, green, cyan, red, magenta, brown, grey");
      } else if (auto code = foreground_code_of(name)) {
        tokens.push_back({TextToken::Kind::code, static_cast<std::uint8_t>(*code)});
      } else {
        errors.push_back("unknown markup {" + std::string(name) +
                         "}; the colours are blinking-red, blue, green, cyan, light-red, magenta, "
                         "yellow, grey, light-cyan, black (write {{ for a literal brace)");
      }
      continue;
    }
    // This moves pos past the character, which is why the branches below can `continue` without
    // touching it.
    const char32_t ch = platform::next_utf8(text, pos);
    if (ch == U'\t') {
      errors.push_back("a tab character; write {tab} for the renderer's eight blanks, or blanks");
      continue;
    }
    const auto byte = platform::cp866_from_unicode(ch);
    if (!byte) {
      errors.push_back("the character " + describe_character(ch) + " is not in code page 866");
      continue;
    }
    // Tested on the converted byte, not the character, since the byte is what the renderer reads.
    if (is_renderer_control(*byte)) {
      errors.push_back("the character " + describe_character(ch) + " is byte " + std::to_string(*byte) +
                       ", which the renderer takes as " +
                       (*byte == engine::stream_code::segment_end ? std::string("the end of a piece of text")
                        : *byte == tab_byte                       ? std::string("the tabulation; write {tab}")
                                            : std::string("a colour code; write the colour as markup")));
      continue;
    }
    tokens.push_back({*byte == ' ' ? TextToken::Kind::blank : TextToken::Kind::character, *byte});
  }
  return tokens;
}

// Each token is one byte, a "{{" included, so the reserve is exact.
std::string bytes_of(const std::vector<TextToken>& tokens) {
  std::string out;
  out.reserve(tokens.size());
  for (const TextToken& t : tokens) out += static_cast<char>(t.byte);
  return out;
}

std::string encode_plain(std::string_view text, std::vector<std::string>& errors) {
  std::string out;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const char32_t ch = platform::next_utf8(text, pos);
    const auto byte = platform::cp866_from_unicode(ch);
    if (!byte) {
      errors.push_back("the character " + describe_character(ch) + " is not in code page 866");
      continue;
    }
    out += static_cast<char>(*byte);
  }
  return out;
}

std::string markup_of(std::string_view bytes) {
  std::string out;
  for (const char c : bytes) {
    const auto b = static_cast<std::uint8_t>(c);
    if (b == tab_byte) {
      out += "{tab}";
    } else if (engine::is_background_code(b)) {
      out += "{bg:";
      out += background_names[b - background_code_base];
      out += '}';
    } else if (auto name = foreground_code_name(b); name && engine::is_foreground_code(b)) {
      out += '{';
      out += *name;
      out += '}';
    } else if (b == '{') {
      // Doubled, so that parse_markup reads it as a character and not as the start of a name.
      out += "{{";
    } else {
      platform::append_utf8(out, platform::glyph_of(b));
    }
  }
  return out;
}

}  // namespace zeft::course
