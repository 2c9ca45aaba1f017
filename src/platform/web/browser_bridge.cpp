/*
 * Carries C++ calls to the page through small JavaScript functions, with a C++ wrapper around
 * each. Strings, pixels and notes cross as addresses in the module's memory, which the JavaScript
 * side reads, slices or hands on. An event comes back as one integer of flag bits and two text
 * buffers, which next_event unpacks. Error sentences and address settings come back malloc'ed, and
 * the wrapper copies and frees them. The EM_ASYNC_JS functions suspend the C++ caller until the
 * awaited work is done.
 */
#include "platform/web/browser_bridge.h"

#include <emscripten.h>

#include <cstdlib>
#include <vector>

#include "platform/web/page_protocol.h"

// The page's side of each call lives in zeft_page.js, as methods of Module.zeftPage.

// clang-format off
EM_ASYNC_JS(void, zeft_wait_for_event, (int timeout_ms, int for_key), {
  await Module.zeftPage.waitForEvent(timeout_ms, for_key !== 0);
});

// Fills `code` and `key` (UTF-8, at most `size` bytes each) and returns the event's flags, or -1
// when none is queued.
EM_JS(int, zeft_next_event, (char* code, char* key, int size), {
  const e = Module.zeftPage.takeEvent();
  if (!e) return -1;
  stringToUTF8(e.code, code, size);
  stringToUTF8(e.key, key, size);
  return e.flags;
});

// `text` and `cells` are null when the screen is as last drawn (a blink).
EM_JS(void, zeft_draw, (const std::uint8_t* rgba, int width, int height, int border_rgb,
                        const char* text, const std::uint8_t* cells, int cell_bytes,
                        int cursor_row, int cursor_col, int flags, int dx, int dy, int dw, int dh), {
  Module.zeftPage.draw(HEAPU8, rgba, width, height, border_rgb,
                       text ? UTF8ToString(text) : null,
                       cells ? HEAPU8.slice(cells, cells + cell_bytes) : null,
                       cursor_row, cursor_col, flags, dx, dy, dw, dh);
});

// The address counts bytes and HEAPF64 counts doubles, hence the shift by 3; two notes slice out
// six doubles. The slice is a copy, so it outlives the vector that play() passes.
EM_JS(void, zeft_play, (const double* notes, int count), {
  Module.zeftPage.play(HEAPF64.slice(notes >> 3, (notes >> 3) + count * 3));
});

EM_JS(double, zeft_now_ms, (), { return performance.now(); });

EM_ASYNC_JS(void, zeft_claim_course, (), { await Module.zeftPage.claimCourse(); });

EM_JS(int, zeft_taken_over, (), { return Module.zeftPage.takenOver ? 1 : 0; });

EM_JS(void, zeft_hand_over, (), { Module.zeftPage.handOver(); });

// Returns 0 when stored, else a malloc'ed sentence.
EM_ASYNC_JS(char*, zeft_store_file, (const char* path, const char* bytes, int size), {
  const error = await Module.zeftPage.storeFile(UTF8ToString(path),
                                                HEAPU8.slice(bytes, bytes + size));
  if (!error) return 0;
  const length = lengthBytesUTF8(error) + 1;
  const out = _malloc(length);
  stringToUTF8(error, out, length);
  return out;
});

// Returns what the storage held besides a sound record (zeftProtocol.stored).
EM_ASYNC_JS(int, zeft_restore_learner_file, (const char* path, double size_limit), {
  const name = UTF8ToString(path);
  const found = await Module.zeftPage.storedRecord(name, size_limit);
  if (found.bytes) FS.writeFile(name, found.bytes);
  return found.damage;
});

EM_JS(void, zeft_program_started, (const char* name), {
  Module.zeftPage.program = UTF8ToString(name);
});

// Returns a malloc'ed copy of the address's value of `name`, or 0 when it has none.
EM_JS(char*, zeft_page_setting, (const char* name), {
  const value = new URLSearchParams(location.search).get(UTF8ToString(name));
  if (value === null) return 0;
  const length = lengthBytesUTF8(value) + 1;
  const out = _malloc(length);
  stringToUTF8(value, out, length);
  return out;
});

EM_JS(void, zeft_course_ended, (), { Module.zeftPage.courseEnded(); });
// clang-format on

namespace zeft::platform::browser {

namespace {
// Counts the closing NUL: stringToUTF8 cuts a longer name to at most 63 bytes and still terminates
// it.
constexpr int name_size = 64;

// The order of the tests is the priority when several kind bits are set, so a takeover wins. With
// no kind bit the event is a key press.
EventKind kind_of(int flags) {
  namespace event = protocol::event;
  if (flags & event::taken_over) return EventKind::taken_over;
  if (flags & event::page_hidden) return EventKind::page_hidden;
  if (flags & event::focus_lost) return EventKind::focus_lost;
  if (flags & event::key_up) return EventKind::key_up;
  return EventKind::key_down;
}
}  // namespace

void wait_for_event(int timeout_ms, bool for_key) { zeft_wait_for_event(timeout_ms, for_key ? 1 : 0); }

std::optional<PageEvent> next_event() {
  namespace event = protocol::event;
  char code[name_size] = {};
  char key[name_size] = {};
  const int flags = zeft_next_event(code, key, name_size);
  // -1 has every bit set, so without this test first an empty queue would read as a takeover.
  if (flags < 0) return std::nullopt;
  PageEvent e;
  e.kind = kind_of(flags);
  e.key.code = code;
  e.key.key = key;
  e.key.shift = (flags & event::shift) != 0;
  e.key.ctrl = (flags & event::ctrl) != 0;
  e.key.alt = (flags & event::alt) != 0;
  e.key.num_lock = (flags & event::num_lock) != 0;
  e.key.alt_graph = (flags & event::alt_graph) != 0;
  return e;
}

void draw(const Frame& frame) {
  namespace drawn = protocol::draw;
  // Packs the colour as 0xRRGGBB: brown (AA, 55, 00) becomes 0xAA5500.
  const int border = frame.border.r << 16 | frame.border.g << 8 | frame.border.b;
  // A string_view need not end in a NUL, which UTF8ToString looks for, so the text is copied into
  // a string that lives until the call returns.
  const std::string text = frame.screen_changed ? std::string(frame.text) : std::string();
  const int flags = (frame.cursor_shown ? drawn::cursor_shown : 0) | (frame.text_on ? drawn::text_on : 0) |
                    (frame.monochrome ? drawn::monochrome : 0);
  const int w = frame.image->width, h = frame.image->height;
  // Either size being negative means the whole image, as in a Frame left at its defaults.
  const bool whole = frame.dirty_w < 0 || frame.dirty_h < 0;
  zeft_draw(frame.image->rgba.data(), w, h, border, frame.screen_changed ? text.c_str() : nullptr,
            frame.screen_changed ? frame.cells.data() : nullptr, static_cast<int>(frame.cells.size()), frame.cursor_row,
            frame.cursor_col, flags, whole ? 0 : frame.dirty_x, whole ? 0 : frame.dirty_y, whole ? w : frame.dirty_w,
            whole ? h : frame.dirty_h);
}

// Flattens the notes to frequency, sound and silence in turn, and adds up both times, since a
// pause lasts too. An empty list is not sent to the page and returns 0.
int play(std::span<const Note> notes) {
  std::vector<double> flat;
  flat.reserve(notes.size() * 3);
  double total_s = 0;
  for (const Note& n : notes) {
    flat.insert(flat.end(), {n.freq_hz, n.sound_s, n.silence_s});
    total_s += n.sound_s + n.silence_s;
  }
  if (!flat.empty()) zeft_play(flat.data(), static_cast<int>(notes.size()));
  // Adding 0.5 before the cut rounds to the nearest millisecond: 0.0626 s gives 63.1 and so 63.
  return static_cast<int>(total_s * 1000 + 0.5);
}

double now_ms() { return zeft_now_ms(); }

void claim_course() { zeft_claim_course(); }

bool taken_over() { return zeft_taken_over() != 0; }

void hand_over() { zeft_hand_over(); }

// `error` is written on failure only. The size goes along with the pointer, so the bytes may
// contain NULs.
bool store_file(const std::string& path, std::string_view bytes, std::string& error) {
  char* failure = zeft_store_file(path.c_str(), bytes.data(), static_cast<int>(bytes.size()));
  if (!failure) return true;
  error = failure;
  std::free(failure);
  return false;
}

StoredRecord restore_learner_file(const std::string& path, std::uintmax_t size_limit) {
  namespace stored = protocol::stored;
  // The limit crosses as a double, JavaScript's number type, exact up to 2^53. Any result but the
  // two named codes counts as sound.
  switch (zeft_restore_learner_file(path.c_str(), static_cast<double>(size_limit))) {
    case stored::unreadable:
      return StoredRecord::unreadable;
    case stored::too_large:
      return StoredRecord::too_large;
    default:
      return StoredRecord::sound;
  }
}

std::string page_setting(const std::string& name) {
  char* value = zeft_page_setting(name.c_str());
  // A name present with an empty value also ends as "", so the caller cannot tell it from an
  // absent one.
  if (!value) return {};
  std::string out = value;
  std::free(value);
  return out;
}

void program_started(const std::string& name) { zeft_program_started(name.c_str()); }

void course_ended() { zeft_course_ended(); }

}  // namespace zeft::platform::browser
