#include "platform/window/window_display.h"

#include <cstdio>
#include <string_view>

#include "platform/keyboard.h"
#include "platform/vga/screen_blink.h"
#include "platform/vga/screen_placement.h"

namespace zeft::platform {

namespace {

// A poll redraws at most once a display frame; a wait always shows the screen as it is.
constexpr auto poll_redraw_interval = std::chrono::milliseconds(1000 / blink_frame_hz);
constexpr int preferred_scale = 2;

// The window could not be opened again after it was closed: nothing can be shown, so the run
// ends the way closing the window ends it.
[[noreturn]] void give_up(const char* what) {
  std::fprintf(stderr, "The course window could not be opened: %s (%s).\n", what, SDL_GetError());
  throw EndRequest();
}

}  // namespace

WindowDisplay::WindowDisplay(const TextScreen& screen, const Font& font, DisplayLook look, std::string title)
    : screen_(screen), font_(font), look_(look), title_(std::move(title)) {}

WindowDisplay::~WindowDisplay() { close(); }

// Counted on a steady clock from construction, so the blink rhythm does not jump with the system
// time or restart when the window is reopened.
std::int64_t WindowDisplay::elapsed_ms() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started_).count();
}

BlinkPhase WindowDisplay::visible_phase() const { return shown_blink_phase(screen_, elapsed_ms()); }

int WindowDisplay::ms_until_blink() { return ms_until_shown_blink(screen_, elapsed_ms()); }

bool WindowDisplay::needs_draw(BlinkPhase phase) const {
  return stale_ || !shown_ || !(*shown_ == screen_) || !(shown_phase_ == phase);
}

void WindowDisplay::refresh(bool waiting) {
  if (!window_) open();
  const BlinkPhase phase = visible_phase();
  if (!needs_draw(phase)) return;
  // A draw put off here is not lost: shown_ and stale_ stay as they are, so a later refresh finds
  // the same difference.
  if (!waiting && Clock::now() - last_draw_ < poll_redraw_interval) return;
  draw(phase);
}

void WindowDisplay::open() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) give_up("no display");
    own_video_ = true;
  }
  // The window's pixels stay in memory and reach the display a changed rectangle at a time. X11
  // has shared-memory images for that; SDL would otherwise back the surface with an OpenGL
  // renderer (its threads and tens of megabytes) for a picture that changes by a cursor blink.
  // Drivers without a framebuffer of their own keep SDL's choice.
  if (const char* driver = SDL_GetCurrentVideoDriver(); driver && std::string_view(driver) == "x11") {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  const int image_w = screen_image_width();
  const int image_h = screen_image_height(font_);
  int scale = preferred_scale;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
    while (scale > 1 && (window_extent(image_w, scale) > usable.w || window_extent(image_h, scale) > usable.h)) {
      --scale;
    }
  }
  window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             window_extent(image_w, scale), window_extent(image_h, scale), SDL_WINDOW_RESIZABLE);
  if (!window_) give_up("no window");
  SDL_SetWindowMinimumSize(window_, image_w, image_h);
  if (!SDL_GetWindowSurface(window_)) give_up("no window surface");
  shown_.reset();
  stale_ = true;
}

void WindowDisplay::draw(BlinkPhase phase) {
  // A blink or a few typed characters change a few cells: only those are drawn again, and only
  // their rectangle is sent to the display.
  CellBox box;
  const bool whole = stale_ || !shown_ || shown_->border() != screen_.border();
  if (shown_) {
    update_screen(*shown_, shown_phase_, screen_, phase, font_, look_, image_, &box);
  } else {
    render_screen(screen_, font_, phase, look_, image_);
  }
  if (whole) {
    compose_all(screen_.border());
  } else if (!box.empty()) {
    compose_cells(box);
  }

  shown_ = screen_;
  shown_phase_ = phase;
  stale_ = false;
  last_draw_ = Clock::now();
  ++draws_;
}

namespace {

// The screen image as an SDL surface over the same pixels (no copy).
struct ImageSurface {
  explicit ImageSurface(Image& image)
      : surface(SDL_CreateRGBSurfaceWithFormatFrom(image.rgba.data(), image.width, image.height, 32, image.width * 4,
                                                   SDL_PIXELFORMAT_RGBA32)) {
    // Every pixel is opaque: copied as it is, never blended.
    if (surface) SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
  }
  ~ImageSurface() { SDL_FreeSurface(surface); }
  ImageSurface(const ImageSurface&) = delete;
  ImageSurface& operator=(const ImageSurface&) = delete;
  SDL_Surface* surface;
};

}  // namespace

void WindowDisplay::compose_all(int border_index) {
  SDL_Surface* target = SDL_GetWindowSurface(window_);
  ImageSurface source(image_);
  if (!target || !source.surface) return;
  const ScreenPlacement place = place_screen(target->w, target->h, image_.width, image_.height);
  const Rgb border = border_colour(border_index, look_);
  SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, border.r, border.g, border.b));
  SDL_Rect to{place.x, place.y, place.width, place.height};
  SDL_BlitScaled(source.surface, nullptr, target, &to);
  SDL_UpdateWindowSurface(window_);
}

void WindowDisplay::compose_cells(const CellBox& box) {
  SDL_Surface* target = SDL_GetWindowSurface(window_);
  ImageSurface source(image_);
  if (!target || !source.surface) return;
  const ScreenPlacement place = place_screen(target->w, target->h, image_.width, image_.height);
  const PixelRect cells = pixels_of(box, font_);
  SDL_Rect from{cells.x, cells.y, cells.width, cells.height};
  SDL_Rect to{place.x + from.x * place.scale, place.y + from.y * place.scale, from.w * place.scale,
              from.h * place.scale};
  SDL_BlitScaled(source.surface, &from, target, &to);
  // Only what lies inside the window is sent.
  SDL_Rect window_rect{0, 0, target->w, target->h};
  SDL_Rect sent{};
  if (SDL_IntersectRect(&to, &window_rect, &sent)) SDL_UpdateWindowSurfaceRects(window_, &sent, 1);
}

Image WindowDisplay::read_back() {
  Image out;
  if (!window_ || !shown_) return out;
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) return out;
  out.resize(surface->w, surface->h);
  if (SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels, surface->pitch,
                        SDL_PIXELFORMAT_RGBA32, out.rgba.data(), surface->w * 4) != 0) {
    return Image{};
  }
  return out;
}

void WindowDisplay::window_event(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
      // The screen itself has not changed, so without this flag needs_draw() could find nothing to
      // do. The drawing waits for the next refresh.
      stale_ = true;
      break;
    default:
      break;
  }
}

void WindowDisplay::toggle_full_screen() {
  if (!window_) return;
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  stale_ = true;
}

void WindowDisplay::close() {
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  shown_.reset();
  if (own_video_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    own_video_ = false;
  }
}

}  // namespace zeft::platform
