// The page around the module: the only place that speaks to the browser. Everything here is
// blocking from the caller's side; the waits yield to the browser's event loop (the module is
// built with Asyncify), so a wait for a key uses no processor time.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/music.h"
#include "platform/vga/screen_image.h"
#include "platform/web/browser_keys.h"

namespace zeft::platform::browser {

// Waits until the page has a keyboard event, or `timeout_ms` passed (-1: no limit).
void wait_for_event(int timeout_ms);

enum class EventKind { key_down, key_up, focus_lost };
struct PageEvent {
  EventKind kind = EventKind::key_down;
  BrowserKeyEvent key;
};
// The next event the page has queued, if any; returns at once.
std::optional<PageEvent> next_event();

// What the canvas shows: the screen image in its border, and the screen as text (rows of UTF-8)
// and as cells, which the page keeps for its checks.
struct Frame {
  const Image* image = nullptr;
  Rgb border;
  std::string_view text;
  std::span<const std::uint8_t> cells;  // character and attribute of each cell, row by row
  int cursor_row = 1, cursor_col = 1;
  bool cursor_shown = false;
  bool text_on = true;
  bool monochrome = false;
  bool screen_changed = true;  // false: only the blink phase moved, text and cells are as before
  // The part of the image that changed, in pixels; the whole image when nothing says less.
  int dirty_x = 0, dirty_y = 0, dirty_w = -1, dirty_h = -1;
};
void draw(const Frame& frame);

// Sounds `notes` as square waves and returns when they have sounded.
void play(std::span<const Note> notes);
// Lets the browser run for `ms` milliseconds.
void sleep_ms(int ms);

// The milliseconds since the page started, on the browser's monotonic clock.
double now_ms();

// Keeps `bytes` as the file `path` in the browser's storage, and returns once the storage has
// taken them (false with a reason when it refused).
bool store_file(const std::string& path, std::string_view bytes, std::string& error);
// Writes every file kept in the browser's storage back into the module's file system.
void restore_files();

// The value of `name` in the page's address (?mono=white), or "" when the address has none.
std::string page_setting(const std::string& name);

// Which of the course's programs runs now, for the page's status.
void program_started(const std::string& name);

// The course has ended (F10): the page shows that the place is kept and how to start again.
void course_ended();

}  // namespace zeft::platform::browser
