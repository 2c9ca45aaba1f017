/*
 * Works out, in integer arithmetic, a whole scale and the offsets that centre the image.
 */
#include "platform/vga/screen_placement.h"

#include <algorithm>

namespace zeft::platform {

ScreenPlacement place_screen(int window_w, int window_h, int image_w, int image_h) {
  ScreenPlacement p;
  if (image_w <= 0 || image_h <= 0) return p;
  // A 1500x900 window with a 720x400 image gives min(1500 / 736, 900 / 416) = 2.
  int scale = std::min(window_w / (image_w + 2 * border_band_px), window_h / (image_h + 2 * border_band_px));
  if (scale < 1) scale = std::min(window_w / image_w, window_h / image_h);
  p.scale = std::max(scale, 1);
  p.width = image_w * p.scale;
  p.height = image_h * p.scale;
  p.x = (window_w - p.width) / 2;
  p.y = (window_h - p.height) / 2;
  return p;
}

}  // namespace zeft::platform
