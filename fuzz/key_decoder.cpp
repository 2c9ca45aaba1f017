// Whatever a terminal or a paste sends, the decoder gives well-formed key codes (one character, or
// character 0 and a scan code), and the way the bytes were cut into reads does not change them.
#include <string>
#include <vector>

#include "byte_reader.h"
#include "harnesses.h"
#include "platform/terminal/key_decoder.h"

namespace zeft::fuzz {

namespace {

void expect_well_formed(const std::vector<platform::KeyCode>& keys) {
  for (const platform::KeyCode& key : keys) {
    if (key.empty()) broken("the decoder gave an empty key code");
    if (key.size() == 2 && key[0] != '\0') broken("a two-character key code that is no extended key");
    if (key.size() > 2) broken("a key code longer than two characters");
  }
}

std::vector<platform::KeyCode> decode(platform::KeyDecoder decoder, const std::string& bytes, const std::string& cuts) {
  std::vector<platform::KeyCode> keys;
  std::size_t pos = 0;
  for (std::size_t i = 0; pos < bytes.size(); ++i) {
    const std::size_t piece = i < cuts.size() ? 1 + static_cast<std::uint8_t>(cuts[i]) % 16 : bytes.size();
    decoder.feed(std::string_view(bytes).substr(pos, piece), keys);
    pos += piece;
  }
  decoder.flush(keys);
  if (decoder.pending()) broken("input still pending after a flush");
  return keys;
}

}  // namespace

// Input: bit 0 of the first byte picks a one-byte character set instead of UTF-8; then the number
// of read sizes, the read sizes, and the bytes typed.
void fuzz_key_decoder(Input data) {
  ByteReader in(data);
  const bool one_byte_set = (in.u8() & 1) != 0;
  const std::string cuts = in.bytes(in.u8() % 64);
  const std::string bytes = in.rest();

  platform::KeyDecoder decoder;
  if (one_byte_set) {
    // Latin-1 as the locale's set: every high byte is a character.
    std::array<char32_t, 128> high{};
    for (std::size_t i = 0; i < high.size(); ++i) high[i] = static_cast<char32_t>(0x80 + i);
    decoder = platform::KeyDecoder(high);
  }
  const auto whole = decode(decoder, bytes, {});
  const auto in_pieces = decode(decoder, bytes, cuts);
  expect_well_formed(whole);
  if (whole != in_pieces) broken("the same bytes cut into other reads gave other keys");
  // Every key comes from at least one byte.
  if (whole.size() > bytes.size()) broken("more keys than bytes typed");
}

}  // namespace zeft::fuzz
