/*
 * Rebuilds the data set model from the record files, reversing the compiler's layout. The decoder
 * walks the frame records, skips the all-zero ones, and gathers each frame's text, jumps and hint
 * through the record numbers it finds. Practice entries are attached last because they are matched
 * against the finished list of frames. Record lookups return an empty span when out of range, so a
 * reference past the end of a file cuts a text or feedback run short instead of reading outside
 * it.
 */
#include "course_dumper.h"

#include <algorithm>

#include "course_data/course_records.h"
#include "frame_roles.h"

namespace zeft::course {

using course_data::FrameRecord;
using course_data::HintRecord;
using course_data::JumpDescriptor;
using course_data::MessageRecord;

namespace {

std::span<std::uint8_t> record_bytes(std::vector<std::uint8_t>& file, std::size_t length, long number) {
  const std::size_t offset = static_cast<std::size_t>(number - 1) * length;
  // A number below 1 makes the unsigned offset wrap, but it is refused before the offset is used.
  // An incomplete last record is refused too: in a file of two and a half records, record 3 gives
  // an empty span.
  if (number < 1 || offset + length > file.size()) return {};
  return std::span<std::uint8_t>(file).subspan(offset, length);
}

// An empty span counts as all zero.
bool all_zero(std::span<const std::uint8_t> bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; });
}

std::string trim_right(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

class Decoder {
 public:
  explicit Decoder(const DataSetImage& image) : image_(image) {}

  DataSet run() {
    DataSet set;
    set.part = image_.part;
    // The division drops an incomplete record at the end of the file.
    const long frames = static_cast<long>(image_.frames.size() / course_data::frame_record_length);
    for (long n = 1; n <= frames && n <= max_frame_number; ++n) {
      auto bytes = record_bytes(image_.frames, course_data::frame_record_length, n);
      if (all_zero(bytes)) continue;
      set.frames.push_back(frame(static_cast<int>(n), bytes));
    }
    attach_practice(set);
    return set;
  }

 private:
  Frame frame(int number, std::span<std::uint8_t> bytes) {
    const FrameRecord r{platform::RecordView(bytes)};
    const auto part_zero = [&](std::size_t offset, std::size_t width) {
      return all_zero(bytes.subspan(offset, width));
    };
    Frame f;
    f.number = number;
    int type = r.type_code();
    int back = 0;
    // Undoes the compiler's packing: 207 takes two rounds and leaves background 2, type 7. This
    // must precede the handler lookup, which needs the bare type.
    while (type >= 100) {
      ++back;
      type -= 100;
    }
    f.type = type;
    f.background = back;
    f.clear = r.clear_flag();
    f.mode = r.frame_mode();
    f.input_row = r.input_row();
    f.input_col = r.input_col();
    f.topic = r.topic_frame();
    // The record has no mark for an omitted topic, so 0 is taken as not given; the parameter below
    // counts as given even when it is 0.
    f.topic_given = f.topic != 0;
    f.menu_answer = r.menu_answer();
    f.param = r.frame_param();
    f.param_given = true;
    f.pieces = pieces(r.text_record(), r.text_count());

    // The body is read the way the frame's handler reads it; a body no handler reads is kept as
    // choices, which cover all of its bytes.
    const Program program = program_showing(image_.part, number);
    const HandlerUse use = uses_of(handler_of(program, f.type, f.mode), f.type);
    // The answer form and the choices occupy the same bytes, so one use of an answer field settles
    // how the whole body is read.
    const bool answer_body = use.answer || use.on_right || use.on_wrong;
    if (answer_body) {
      const std::string text = r.answer_text();
      // A field the handler ignores is still kept when its bytes are not zero, so the dump does
      // not lose it. The offsets are those of the answer and the two jumps within the frame
      // record.
      if (use.answer || !part_zero(16, FrameRecord::answer_width)) f.answer = trim_right(text);
      if (use.on_right || !part_zero(56, JumpDescriptor::size)) f.on_right = jump(r.on_right());
      if (use.on_wrong || !part_zero(62, JumpDescriptor::size)) f.on_wrong = jump(r.on_wrong());
    } else {
      // Finds the last choice in use. Empty ones before it are kept so that positions hold: with
      // only choices 1 and 4 filled, four jumps are stored.
      int last = 0;
      for (int k = 1; k <= 9; ++k)
        if (!part_zero(16 + JumpDescriptor::size * static_cast<std::size_t>(k - 1), JumpDescriptor::size)) last = k;
      for (int k = 1; k <= last; ++k) f.choices.push_back(jump(r.choice(k)));
    }

    auto hint_bytes = record_bytes(image_.hints, course_data::hint_record_length, number);
    // A hint file that ends before this number and a zero record both mean no hint.
    if (!hint_bytes.empty() && !all_zero(hint_bytes)) {
      const HintRecord h{platform::RecordView(hint_bytes)};
      f.hint = Hint{h.hint_colour(), h.hint_row(), h.hint_col(), trim_right(h.hint_text()), {}};
    }
    return f;
  }

  Jump jump(const JumpDescriptor& d) {
    Jump j;
    j.target = d.target_frame();
    j.tune = d.tune();
    const int first = d.message_record();
    if (first >= 1) {
      for (int i = 0; i < d.message_lines(); ++i) {
        auto bytes = record_bytes(image_.texts, course_data::text_record_length, first + i);
        // The text file ends before the promised number of lines; those read so far are kept.
        if (bytes.empty()) break;
        const MessageRecord m{platform::RecordView(bytes)};
        j.feedback.push_back({m.msg_row(), m.msg_col(), m.msg_colour(), trim_right(m.msg_text()), {}});
      }
    }
    return j;
  }

  // The segments of a text stream, read as the frame loader reads them.
  std::vector<TextPiece> pieces(int first, int count) {
    // The records are joined before they are split into pieces, because a piece may run across a
    // record boundary.
    std::string stream;
    for (int i = 0; i < count; ++i) {
      auto bytes = record_bytes(image_.texts, course_data::text_record_length, first + i);
      if (bytes.empty()) break;
      stream.append(bytes.begin(), bytes.end());
    }
    const auto int16_at = [&](std::size_t p) {
      // The casts to unsigned bytes keep a low byte of 80 hex or more from spreading its sign into
      // the high byte.
      return static_cast<int>(static_cast<std::int16_t>(static_cast<std::uint8_t>(stream[p]) |
                                                        (static_cast<std::uint8_t>(stream[p + 1]) << 8)));
    };
    std::vector<TextPiece> out;
    std::size_t pos = 0;
    while (pos + 4 <= stream.size() && static_cast<std::uint8_t>(stream[pos]) != course_data::segment_end) {
      TextPiece p;
      p.row = int16_at(pos) + 1;
      p.col = int16_at(pos + 2) + 1;
      pos += 4;
      // The search starts behind the four position bytes, which may themselves hold the segment
      // end value. If no end is found, the rest of the stream becomes the last piece.
      const std::size_t end = stream.find(static_cast<char>(course_data::segment_end), pos);
      p.bytes = stream.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
      out.push_back(std::move(p));
      if (end == std::string::npos) break;
      pos = end + 1;
    }
    return out;
  }

  // The practice file's entries go to their frames; a file that does not decode gives none.
  void attach_practice(DataSet& set) const {
    if (image_.practice.empty()) return;
    const std::string bytes(image_.practice.begin(), image_.practice.end());
    auto decoded = course_data::decode_practice_file(bytes);
    if (!decoded.value) return;
    for (course_data::PracticeFrame& entry : *decoded.value) {
      // Entries whose frame was not decoded are dropped. The search reads entry.frame, so the move
      // has to come after it.
      const auto at =
          std::find_if(set.frames.begin(), set.frames.end(), [&](const Frame& f) { return f.number == entry.frame; });
      if (at != set.frames.end()) at->practice = std::move(entry);
    }
  }

  // A modifiable copy, since record_bytes needs a non-const vector to make its views; the caller's
  // image stays untouched.
  DataSetImage image_;
};

}  // namespace

DataSet decode_data_set(const DataSetImage& image) { return Decoder(image).run(); }

}  // namespace zeft::course
