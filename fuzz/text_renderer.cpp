// The text renderer walks segment bytes straight into screen cells: whatever the bytes and
// wherever the segment starts, it writes only cells of the screen, stops at a segment end or the
// end of the buffer, and keeps its attribute a byte.
#include <string>

#include "byte_reader.h"
#include "course_data/course_records.h"
#include "engine/rendering.h"
#include "harnesses.h"

namespace zeft::fuzz {

// Input: back colour, display mode, 16-bit row and column, attribute; the rest is the text.
void fuzz_text_renderer(Input data) {
  ByteReader in(data);
  engine::TextLook look;
  look.back_colour = in.u8() & 7;
  look.display_mode = in.u8() % 2;
  engine::TextCursor at;
  at.row = static_cast<std::int16_t>(in.u16()) + 1;
  at.col = static_cast<std::int16_t>(in.u16()) + 1;
  at.text_attr = in.u8();
  const std::string text = in.rest();
  const int text_len = static_cast<int>(text.size());

  platform::TextScreen screen;
  while (at.text_pos <= text_len) {
    const int from = at.text_pos;
    engine::text_renderer(screen, text, at, look);
    if (at.text_pos < from) broken("the renderer went backwards in its text");
    if (at.text_pos <= text_len &&
        static_cast<std::uint8_t>(text[static_cast<std::size_t>(at.text_pos - 1)]) != course_data::segment_end)
      broken("the renderer stopped before a byte that is no segment end");
    if (at.text_attr < 0 || at.text_attr > 255) broken("the attribute left the byte");
    ++at.text_pos;  // over the segment end, as the stream walk does
  }
}

}  // namespace zeft::fuzz
