/*
 * Turns the bytes of a font file into a Font. load_psf_file reads the file, parse_psf recognises
 * the format by its first bytes and checks the header, and take_glyphs checks the length and
 * copies the glyph rows. A failure at any of these steps travels back as a sentence in FontLoad
 * with no font set, so callers test `font` first.
 */
#include "platform/vga/psf_font.h"

#include <fstream>
#include <iterator>

namespace zeft::platform {

namespace {

constexpr std::uint8_t psf1_magic[2] = {0x36, 0x04};
constexpr std::uint8_t psf1_mode_512 = 0x01;
constexpr std::size_t psf1_header_size = 4;

constexpr std::uint8_t psf2_magic[4] = {0x72, 0xb5, 0x4a, 0x86};
constexpr std::size_t psf2_header_size = 32;

constexpr std::uint8_t gzip_magic[2] = {0x1f, 0x8b};

// Reads four bytes, lowest first: 00 01 00 00 gives 256. There is no bounds check, so the caller
// must know that at + 3 lies inside the span.
std::uint32_t le32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
         static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

bool starts_with(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> magic) {
  // Keeps the loop inside short input; an empty file matches no format and ends at the last
  // message of parse_psf.
  if (bytes.size() < magic.size()) return false;
  for (std::size_t i = 0; i < magic.size(); ++i) {
    if (bytes[i] != magic[i]) return false;
  }
  return true;
}

FontLoad failure(std::string sentence) { return FontLoad{std::nullopt, std::move(sentence)}; }

// Copies 256 glyphs of `height` rows, `stride` bytes a row, from `offset`; only the first byte of a
// row is kept, since the glyphs are at most 8 pixels wide.
FontLoad take_glyphs(std::span<const std::uint8_t> bytes, std::size_t offset, std::size_t count, int height,
                     std::size_t stride) {
  if (height < 1 || height > 32) {
    return failure("The font's glyphs are " + std::to_string(height) + " pixels high; 1 to 32 are usable.");
  }
  if (count < static_cast<std::size_t>(Font::glyph_count)) {
    return failure("The font has " + std::to_string(count) + " glyphs; 256 are needed.");
  }
  const std::size_t glyph_bytes = stride * static_cast<std::size_t>(height);
  // Only the first 256 glyphs must be present; whatever follows them is ignored. A PSF1 font 16
  // rows high needs 4 + 16 * 256 = 4100 bytes.
  const std::size_t needed = offset + glyph_bytes * Font::glyph_count;
  if (bytes.size() < needed) return failure("The font file is cut short.");
  std::vector<std::uint8_t> rows;
  rows.reserve(static_cast<std::size_t>(height) * Font::glyph_count);
  for (std::size_t g = 0; g < Font::glyph_count; ++g) {
    for (std::size_t r = 0; r < static_cast<std::size_t>(height); ++r) {
      // With offset 4, height 16 and stride 1, row 2 of glyph 65 is byte 4 + 1040 + 2 = 1046.
      rows.push_back(bytes[offset + g * glyph_bytes + r * stride]);
    }
  }
  return FontLoad{Font(height, std::move(rows)), {}};
}

}  // namespace

Font::Font(int height, std::vector<std::uint8_t> rows) : height_(height), rows_(std::move(rows)) {
  // Pads short data with blank rows and cuts off surplus, so that row_bits can index any character
  // without checking the size of the data.
  rows_.resize(static_cast<std::size_t>(height_) * glyph_count, 0);
}

std::uint8_t Font::row_bits(std::uint8_t ch, int row) const {
  if (row < 0 || row >= height_) return 0;
  return rows_[static_cast<std::size_t>(ch) * static_cast<std::size_t>(height_) + static_cast<std::size_t>(row)];
}

FontLoad parse_psf(std::span<const std::uint8_t> bytes) {
  if (starts_with(bytes, psf1_magic)) {
    if (bytes.size() < psf1_header_size) return failure("The font file is cut short.");
    // PSF1 states its glyph count only through this mode bit; the glyph height is byte 3, and
    // take_glyphs rejects a height of 0.
    const std::size_t count = (bytes[2] & psf1_mode_512) ? 512 : 256;
    return take_glyphs(bytes, psf1_header_size, count, bytes[3], 1);
  }
  if (starts_with(bytes, psf2_magic)) {
    // The fields read below end at byte 31, so this check covers every le32 call.
    if (bytes.size() < psf2_header_size) return failure("The font file is cut short.");
    const std::uint32_t header_size = le32(bytes, 8);
    const std::uint32_t count = le32(bytes, 16);
    const std::uint32_t glyph_size = le32(bytes, 20);
    const std::uint32_t height = le32(bytes, 24);
    const std::uint32_t width = le32(bytes, 28);
    // At most 8 pixels means one byte per row, which is why a stride of 1 is passed below.
    if (width < 1 || width > static_cast<std::uint32_t>(Font::glyph_width)) {
      return failure("The font's glyphs are " + std::to_string(width) + " pixels wide; a text screen font is 8 wide.");
    }
    // With one byte per row a glyph has as many bytes as rows. Limiting the height while it is
    // still unsigned also keeps the later cast to int from turning a huge value negative.
    if (height < 1 || height > 32 || glyph_size != height) {
      return failure("The font's glyph size does not match its height.");
    }
    // The glyphs start where the header says it ends, which may be beyond 32 bytes but not beyond
    // the file.
    if (header_size < psf2_header_size || header_size > bytes.size()) {
      return failure("The font file's header is damaged.");
    }
    return take_glyphs(bytes, header_size, count, static_cast<int>(height), 1);
  }
  if (starts_with(bytes, gzip_magic)) {
    return failure("The font file is compressed; unpack it with gunzip first.");
  }
  return failure("The file is not a PSF console font.");
}

FontLoad load_psf_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    return failure("The screen font " + path.string() + " is missing; install Debian's console-cyrillic package.");
  }
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return failure("The screen font " + path.string() + " could not be read.");
  FontLoad load = parse_psf(bytes);
  // parse_psf sees only bytes, so the path is put in front of its message here.
  if (!load.font) load.error = path.string() + ": " + load.error;
  return load;
}

}  // namespace zeft::platform
