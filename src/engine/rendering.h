// Drawing a frame: the frame loader, the text stream across text records, the text renderer with
// its colour and monochrome tables, and the erasing of feedback lines and the status line.
#pragma once

#include <string>

#include "engine/engine.h"
#include "platform/text_screen.h"

namespace zeft::engine {

// Reads frame record next_frame and draws it; sets frame_type, frame_mode, back_colour and the
// rest of the per-frame state. A record beyond the end of its file is a CourseError.
void load_frame(Engine& e);
// A frame record's type_code: each hundred is one step of the frame's background, the rest is
// its type.
struct FrameTypeCode {
  int frame_back = 0;
  int frame_type = 0;
};
FrameTypeCode split_type_code(int type_code);
// Where the text renderer stands: its byte of the text (1-based), its screen cell, and the
// attribute it writes with, which the inline codes change.
struct TextCursor {
  int text_pos = 1;
  int row = 1;
  int col = 1;
  int text_attr = 7;
};
// What the inline codes mean on this screen.
struct TextLook {
  int back_colour = 0;
  int display_mode = 0;
};

// Draws text_buf from text_pos up to a segment end or the end of the buffer, straight into the
// cells of `screen`: on return text_pos is at the segment end byte, or text_len + 1, and col past
// the last cell written.
void text_renderer(platform::TextScreen& screen, const std::string& text_buf, TextCursor& at, TextLook look);
void erase_feedback(Engine& e);
void clear_status_line(Engine& e);

}  // namespace zeft::engine
