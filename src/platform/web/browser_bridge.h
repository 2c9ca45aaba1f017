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

// Waits until the page has an event, or `timeout_ms` passed (-1: no limit). `for_key`: the
// program waits for a key (with no deadline), which the page shows to its tests.
void wait_for_event(int timeout_ms, bool for_key);

enum class EventKind {
  key_down,
  key_up,
  focus_lost,
  page_hidden,  // the page went out of sight, and may be closed without another word
  taken_over,   // another tab of this browser runs the course from now on
};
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

// Starts sounding `notes` as square waves and returns at once: how long they last, in
// milliseconds.
int play(std::span<const Note> notes);

// The milliseconds since the page started, on the browser's monotonic clock.
double now_ms();

// Waits until this page may run the course: at once when no other tab of the browser runs it;
// otherwise the page says so, and the wait lasts until the learner agrees to go on here and the
// other tab has kept its place and stopped.
void claim_course();
// Another tab has asked to run the course; the run here ends, keeping the place.
bool taken_over();
// The run has ended after taken_over(): the other tab may go on, and the page says so.
void hand_over();

// Keeps `bytes` as the file `path` in the browser's storage, and returns once the storage has
// taken them (false with a reason when it refused).
bool store_file(const std::string& path, std::string_view bytes, std::string& error);

// What the browser's storage held, besides a learner record that the course can read.
enum class StoredRecord { sound, unreadable, too_large };
// Writes the learner record that the browser's storage kept for `path` back into the module's
// file system, unless it is not a file's bytes or is larger than `size_limit` bytes. Whatever
// else the storage holds (a damaged record, a name of no file of the course) is set aside there,
// never read again, until the learner asks the page to forget them.
StoredRecord restore_learner_file(const std::string& path, std::uintmax_t size_limit);

// The value of `name` in the page's address (?mono=white), or "" when the address has none.
std::string page_setting(const std::string& name);

// Which of the course's programs runs now, for the page's status.
void program_started(const std::string& name);

// The course has ended (F10): the page shows that the place is kept and how to start again.
void course_ended();

}  // namespace zeft::platform::browser
