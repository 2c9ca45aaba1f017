// What the display needs to know of a terminal to draw on it: the escape sequences of its terminfo
// description (read once, at start), how it erases, its colour depth and how each code page 866
// byte is written to it. Plain data: the frame drawing is a function of this and two screens.
#pragma once

#include <array>
#include <string>

#include "platform/terminal/colour_map.h"

namespace zeft::platform {

// The bytes that show one code page 866 glyph.
struct GlyphBytes {
  std::string text = "?";
  bool line_drawing = false;  // written inside the alternate character set
};

struct TerminalCaps {
  // terminfo strings, padding removed; empty where the terminal lacks the capability.
  // Parametrised ones (cup, hpa, vpa, cuf, cub, cud, ech, setaf, setab, csr) are expanded with
  // expand_capability.
  std::string cup, hpa, vpa, cuf, cuf1, cub, cub1, cud, cud1, cr, home;
  std::string el, ech, clear;
  std::string sgr0, bold, blink, rev, smul, rmul, setaf, setab;
  std::string smacs, rmacs, acsc;
  std::string civis, cnorm;
  std::string csr, ind;
  std::string smcup, rmcup, bel;
  bool back_colour_erase = false;  // an erase fills with the current background (bce)
  bool auto_margins = false;       // writing the last column wraps (am)
  bool wrap_is_deferred = false;   // ... only at the next character (xenl)

  ColourDepth depth = ColourDepth::monochrome;
  std::array<GlyphBytes, 256> glyphs{};
  bool cyrillic = false;  // the request line can be written in Russian
};

}  // namespace zeft::platform
