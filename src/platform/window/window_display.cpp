#include "platform/window/window_display.h"

#include <cstdio>

#include "platform/keyboard.h"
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

WindowDisplay::WindowDisplay(const TextScreen& screen, const Font& font, DisplayLook look,
                             std::string title)
    : screen_(screen), font_(font), look_(look), title_(std::move(title)) {}

WindowDisplay::~WindowDisplay() { close(); }

std::int64_t WindowDisplay::elapsed_ms() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started_).count();
}

BlinkPhase WindowDisplay::visible_phase() const {
  BlinkPhase phase = blink_phase_at(elapsed_ms());
  if (!screen_.cursor_visible()) phase.cursor_on = false;
  if (!has_blinking_cells(screen_)) phase.text_on = true;
  return phase;
}

int WindowDisplay::ms_until_blink() {
  const std::int64_t now = elapsed_ms();
  std::int64_t wait = -1;
  if (screen_.cursor_visible()) wait = ms_until_blink_change(now, cursor_blink_frames);
  if (has_blinking_cells(screen_)) {
    const std::int64_t text = ms_until_blink_change(now, text_blink_frames);
    wait = wait < 0 ? text : std::min(wait, text);
  }
  return static_cast<int>(wait);
}

bool WindowDisplay::needs_draw(BlinkPhase phase) const {
  return stale_ || !shown_ || !(*shown_ == screen_) || !(shown_phase_ == phase);
}

void WindowDisplay::refresh(bool waiting) {
  if (!window_) open();
  const BlinkPhase phase = visible_phase();
  if (!needs_draw(phase)) return;
  if (!waiting && Clock::now() - last_draw_ < poll_redraw_interval) return;
  draw(phase);
}

void WindowDisplay::open() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) give_up("no display");
    own_video_ = true;
  }
  const int image_w = screen_image_width();
  const int image_h = screen_image_height(font_);
  int scale = preferred_scale;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
    while (scale > 1 && (window_extent(image_w, scale) > usable.w ||
                         window_extent(image_h, scale) > usable.h)) {
      --scale;
    }
  }
  window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             window_extent(image_w, scale), window_extent(image_h, scale),
                             SDL_WINDOW_RESIZABLE);
  if (!window_) give_up("no window");
  SDL_SetWindowMinimumSize(window_, image_w, image_h);
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (!renderer_) give_up("no renderer");
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                               image_w, image_h);
  if (!texture_) give_up("no texture");
  SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
  shown_.reset();
  stale_ = true;
}

void WindowDisplay::draw(BlinkPhase phase) {
  // A blink or a few typed characters change a few cells: only those are drawn again.
  if (shown_) {
    update_screen(*shown_, shown_phase_, screen_, phase, font_, look_, image_);
  } else {
    render_screen(screen_, font_, phase, look_, image_);
  }
  SDL_UpdateTexture(texture_, nullptr, image_.rgba.data(), image_.width * 4);
  compose(screen_.border());
  SDL_RenderPresent(renderer_);

  shown_ = screen_;
  shown_phase_ = phase;
  stale_ = false;
  last_draw_ = Clock::now();
  ++draws_;
}

void WindowDisplay::compose(int border_index) {
  int out_w = 0, out_h = 0;
  SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
  const ScreenPlacement place = place_screen(out_w, out_h, image_.width, image_.height);
  const Rgb border = border_colour(border_index, look_);
  SDL_SetRenderDrawColor(renderer_, border.r, border.g, border.b, 255);
  SDL_RenderClear(renderer_);
  const SDL_Rect target{place.x, place.y, place.width, place.height};
  SDL_RenderCopy(renderer_, texture_, nullptr, &target);
}

Image WindowDisplay::read_back() {
  Image out;
  if (!renderer_ || !shown_) return out;
  compose(shown_->border());
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  out.resize(w, h);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), w * 4) != 0) {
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
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  shown_.reset();
  if (own_video_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    own_video_ = false;
  }
}

}  // namespace zeft::platform
