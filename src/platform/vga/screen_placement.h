// Where the screen image goes in a window of any size: scaled by a whole factor (so every pixel of
// the font stays sharp and equal), centred, with room for a border band on every side when the
// window has it. The rest of the window shows the border colour.
#pragma once

namespace zeft::platform {

// The border band around the image at scale 1, as the VGA's overscan shows it.
inline constexpr int border_band_px = 8;

struct ScreenPlacement {
  int x = 0;
  int y = 0;
  int scale = 1;
  int width = 0;  // of the scaled image
  int height = 0;
  friend bool operator==(const ScreenPlacement&, const ScreenPlacement&) = default;
};

// The largest whole scale at which the image and its border band fit; failing that, the largest
// at which the image alone fits; at least 1 (a window smaller than the image shows its middle).
ScreenPlacement place_screen(int window_w, int window_h, int image_w, int image_h);

// The window size that shows the image at `scale` with its border band.
inline int window_extent(int image_extent, int scale) { return (image_extent + 2 * border_band_px) * scale; }

}  // namespace zeft::platform
