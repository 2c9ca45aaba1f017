// The font of the VGA text screen: a console font in PC Screen Font form (PSF1 or PSF2), one
// glyph per code page 866 byte, 8 pixels wide. The system's own font package supplies the shapes:
// the window reads the file at run time, the browser edition packs it at build time.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zeft::platform {

// Where Debian's console-cyrillic package puts the VGA font of code page 866.
inline const std::filesystem::path default_font_path = "/usr/share/console-cyrillic/866_8x16.psf";

class Font {
 public:
  static constexpr int glyph_count = 256;
  static constexpr int glyph_width = 8;

  // `rows` holds glyph_count glyphs of `height` rows each; bit 7 of a row byte is the leftmost pixel.
  Font(int height, std::vector<std::uint8_t> rows);

  int height() const { return height_; }
  // One row of a glyph as a byte, bit 7 leftmost; rows outside the glyph are blank.
  std::uint8_t row_bits(std::uint8_t ch, int row) const;
  bool pixel(std::uint8_t ch, int x, int y) const {
    return x >= 0 && x < glyph_width && (row_bits(ch, y) & (0x80 >> x)) != 0;
  }

 private:
  int height_;
  std::vector<std::uint8_t> rows_;
};

struct FontLoad {
  std::optional<Font> font;
  std::string error;  // one sentence when `font` is empty
};

// Reads a PSF1 or PSF2 font from its bytes. The first 256 glyphs are taken (a 512-glyph font
// keeps its second half unused); glyphs must be at most 8 pixels wide.
FontLoad parse_psf(std::span<const std::uint8_t> bytes);

// Reads the font file at `path`; a missing or unreadable file gives a sentence that names it.
FontLoad load_psf_file(const std::filesystem::path& path);

}  // namespace zeft::platform
