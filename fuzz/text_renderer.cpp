// The text renderer walks segment bytes straight into screen cells: whatever the bytes and
// wherever the segment starts, it writes only cells of the screen, stops at a segment end or the
// end of the buffer, and keeps its attribute a byte.
#include <string>

#include "byte_reader.h"
#include "engine/course_records.h"
#include "engine/rendering.h"
#include "harnesses.h"

namespace zeft::fuzz {

// Input: back colour, display mode, 16-bit row and column, attribute; the rest is the text.
void fuzz_text_renderer(Input data) {
  ByteReader in(data);
  int back_colour = in.u8() & 7;
  int display_mode = in.u8() % 2;
  int row = static_cast<std::int16_t>(in.u16()) + 1;
  int col = static_cast<std::int16_t>(in.u16()) + 1;
  int text_attr = in.u8();
  const std::string text = in.rest();
  const int text_len = static_cast<int>(text.size());

  platform::TextScreen screen;
  int text_pos = 1;
  while (text_pos <= text_len) {
    const int from = text_pos;
    engine::text_renderer(screen, back_colour, text, text_pos, row, col, text_attr, display_mode);
    if (text_pos < from) broken("the renderer went backwards in its text");
    if (text_pos <= text_len && static_cast<std::uint8_t>(text[static_cast<std::size_t>(text_pos - 1)]) !=
                                    engine::segment_end)
      broken("the renderer stopped before a byte that is no segment end");
    if (text_attr < 0 || text_attr > 255) broken("the attribute left the byte");
    ++text_pos;  // over the segment end, as the stream walk does
  }
}

}  // namespace zeft::fuzz
