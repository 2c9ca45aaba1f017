// Frame drawing. A frame's text is one byte stream over its consecutive text records: segments of
// (row, column, text with inline colour codes, 253), ended by a 253 where a row would begin. Any
// element may straddle two records, so the loader keeps at most one carried byte.
#include "engine/rendering.h"

#include <array>

#include "engine/course_rules.h"
#include "engine/frame_numbers.h"
#include "engine/record_reads.h"
#include "engine/screen_writes.h"

namespace zeft::engine {

namespace {

// Colour display: the attribute bits a foreground code sets, its blinking bit included.
int colour_foreground_bits(std::uint8_t code) {
  const int colour = foreground_code_colours[code];
  return (colour & 15) | (colour >= 16 ? mono::blinking : 0);
}

std::uint8_t byte_at(const std::string& buf, int pos) {
  return static_cast<std::uint8_t>(buf[static_cast<std::size_t>(pos - 1)]);
}

int int16_at(const std::string& buf, int pos) {
  const auto bits = static_cast<std::uint16_t>(byte_at(buf, pos) | (byte_at(buf, pos + 1) << 8));
  return static_cast<std::int16_t>(bits);
}

void apply_foreground_code(std::uint8_t code, int& text_attr, int display_mode) {
  if (display_mode == 0) {
    text_attr = (text_attr & 112) | colour_foreground_bits(code);
  } else {
    text_attr = monochrome_text_attribute(code, ((text_attr >> 4) & 7) == 7);
  }
}

void apply_background_code(int n, int& text_attr, int back_colour, int display_mode) {
  text_attr &= 143;
  if (display_mode == 0) {
    text_attr |= n * 16;
  } else if (n == 0 || n == back_colour) {
    text_attr |= mono::normal;
  } else {
    text_attr = (text_attr & 240) | mono::reverse;
  }
}

// The loader's place in the frame's text while it draws it: the frame's text records, the bytes
// of the one in hand (after the byte carried over from the one before), where the renderer stands
// in them and the attribute it writes with.
struct TextStream {
  int text_record = 0;  // the frame's first text record
  int text_count = 0;
  int text_index = -1;  // 0-based index among the frame's text records; -1 before the first
  std::string text_buf;
  int text_len = 0;
  int text_pos = 1;  // 1-based
  std::string text_carry;
  int text_attr = 7;
};

bool on_last_text_record(const TextStream& s) {
  // A frame always has at least one text record, even when its text_count says 0.
  const int count = s.text_count < 1 ? 1 : s.text_count;
  return s.text_index >= count - 1;
}

void read_text_record(Engine& e, TextStream& s) {
  ++s.text_index;
  read_course_record(e.text_file, s.text_record + s.text_index);
  const auto record = e.text_file.buffer();
  s.text_buf = s.text_carry;
  s.text_buf.append(record.begin(), record.end());
  s.text_carry.clear();
  s.text_pos = 1;
  s.text_len = static_cast<int>(s.text_buf.size());
}

// Makes sure that two bytes from text_pos on are in text_buf, reading the next record (with the
// one byte left carried over) when needed. False: the frame's records are used up, the text ends.
bool two_bytes_ready(Engine& e, TextStream& s) {
  if (s.text_len - s.text_pos + 1 >= 2) return true;
  s.text_carry = s.text_pos == s.text_len ? s.text_buf.substr(s.text_buf.size() - 1) : std::string();
  if (on_last_text_record(s)) return false;
  read_text_record(e, s);
  return true;
}

void clear_segment_row(Engine& e, int row) {
  if (row < 1 || row > platform::screen_rows) return;  // nothing of it can be drawn either
  auto& screen = e.screen();
  screen.show_cursor(false);
  screen.locate(row, 1);
  if (e.display_mode == 1) {
    screen.set_colours(7, 0);
  } else {
    screen.set_background(e.back_colour);
  }
  screen.print(std::string(platform::screen_cols - 1, ' '));
  if (row <= last_row_cleared_to_80) screen.print(" ");
}

// Draws the segments of the stream, leaving the shared position (row, col) after the last one.
void walk_text_stream(Engine& e, TextStream& s, char clear_flag) {
  for (;;) {
    if (!two_bytes_ready(e, s)) return;
    if (byte_at(s.text_buf, s.text_pos) == course_data::segment_end) return;
    e.row = int16_at(s.text_buf, s.text_pos) + 1;
    s.text_pos += 2;
    if (!two_bytes_ready(e, s)) return;
    e.col = int16_at(s.text_buf, s.text_pos) + 1;
    s.text_pos += 2;
    if (s.text_pos > s.text_len) {
      // The column field ended the record; never read past the frame's own records.
      if (on_last_text_record(s)) return;
      read_text_record(e, s);
    }
    if (clear_flag != 'Y') clear_segment_row(e, e.row);
    for (;;) {
      TextCursor at{s.text_pos, e.row, e.col, s.text_attr};
      text_renderer(e.screen(), s.text_buf, at, {e.back_colour, e.display_mode});
      s.text_pos = at.text_pos;
      e.col = at.col;
      s.text_attr = at.text_attr;
      if (s.text_pos <= s.text_len) break;  // stopped at the segment end
      if (on_last_text_record(s)) return;
      read_text_record(e, s);  // the segment goes on in the next record, on the same row
    }
    ++s.text_pos;
  }
}

void blank_line_from(Engine& e, int row, int col) {
  auto& screen = e.screen();
  screen.locate(row, col);
  screen.show_cursor(false);
  if (col < platform::screen_cols) {
    screen.print(std::string(static_cast<std::size_t>(platform::screen_cols - col), ' '));
  }
  if (row <= last_row_cleared_to_80) screen.print(" ");
}

}  // namespace

FrameTypeCode split_type_code(int type_code) {
  FrameTypeCode split{0, type_code};
  while (split.frame_type >= 100) {
    ++split.frame_back;
    split.frame_type -= 100;
  }
  return split;
}

void load_frame(Engine& e) {
  erase_feedback(e);
  e.upper_fold = 0;
  auto& screen = e.screen();
  screen.show_cursor(false);

  read_course_record(e.frame_file, e.next_frame);
  const FrameRecord frame = e.frame();
  TextStream stream;
  stream.text_record = frame.text_record();
  stream.text_count = frame.text_count();
  const FrameTypeCode type_code = split_type_code(frame.type_code());
  e.frame_type = type_code.frame_type;
  const char clear_flag = frame.clear_flag();
  e.frame_mode = frame.frame_mode();

  if (clear_flag == 'Y' || clear_flag == 'y') {
    // The screen has three background bits; a type_code above 799 keeps its low three.
    e.back_colour = type_code.frame_back & 7;
    if (e.display_mode == 1) {
      screen.set_colours(7, 0);
    } else {
      screen.set_colours(7, e.back_colour);
    }
    screen.clear();
  }
  screen.set_foreground(7);
  stream.text_attr = e.display_mode == 0 ? e.back_colour * 16 + 7 : 7;

  read_text_record(e, stream);
  walk_text_stream(e, stream, clear_flag);
}

void text_renderer(platform::TextScreen& screen, const std::string& text_buf, TextCursor& at, TextLook look) {
  const int text_len = static_cast<int>(text_buf.size());
  while (at.text_pos >= 1 && at.text_pos <= text_len) {
    const std::uint8_t b = byte_at(text_buf, at.text_pos);
    if (b == stream_code::segment_end) return;
    if (is_foreground_code(b)) {
      apply_foreground_code(b, at.text_attr, look.display_mode);
    } else if (is_background_code(b)) {
      apply_background_code(b - stream_code::first_background, at.text_attr, look.back_colour, look.display_mode);
    } else {
      const auto attr = static_cast<std::uint8_t>(at.text_attr & 0xFF);
      // Cells beyond column 80 are dropped by the screen.
      if (b == stream_code::tab) {
        screen.write_cells(at.row, at.col, ' ', attr, blank_cells_of_tab);
        at.col += blank_cells_of_tab;
      } else {
        screen.write_cells(at.row, at.col, b, attr);
        ++at.col;
      }
    }
    ++at.text_pos;
  }
}

void erase_feedback(Engine& e) {
  auto& screen = e.screen();
  if (e.display_mode == 1) {
    screen.set_colours(7, 0);
  } else {
    screen.set_background(e.back_colour);
  }
  for (int i = 1; i <= max_feedback_lines; ++i) {
    const auto slot = static_cast<std::size_t>(i);
    if (e.line_row[slot] == 0 || e.line_col[slot] == 0) continue;
    e.row = e.line_row[slot];
    e.col = e.line_col[slot];
    e.line_row[slot] = 0;
    e.line_col[slot] = 0;
    blank_line_from(e, e.row, e.col);
  }
  if (e.hint_shown == 1) {
    e.hint_shown = 0;
    screen.locate(e.hint_line_row, e.hint_line_col);
    write_in_row(screen, std::string(hint_line_width, ' '));
  }
}

void clear_status_line(Engine& e) {
  auto& screen = e.screen();
  screen.show_cursor(false);
  screen.locate(platform::screen_rows, 1);
  screen.print(std::string(platform::screen_cols - 1, ' '));
}

}  // namespace zeft::engine
