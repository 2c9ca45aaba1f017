/*
 * Turns a DataSet into the TOML text that source_reader.cpp reads. write_sources groups the frames
 * by topic and gives each group a file, write_frame sets down one frame with the help of the small
 * formatters, and write_source_folder puts the result on disk. Many values that the reader would
 * fill in by itself are left out, so the defaults, key names and ranges here and in the reader
 * have to change together.
 */
#include "source_writer.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <sstream>

#include "colour_names.h"
#include "frame_roles.h"
#include "markup.h"
#include "platform/code_page.h"
#include "platform/durable_file.h"
#include "practice_source.h"
#include "source_reader.h"
#include "toml_text.h"

namespace zeft::course {

namespace fs = std::filesystem;

namespace {

// The reader's plain_text goes the opposite way, from quoted UTF-8 to stored bytes.
std::string plain(std::string_view cp866) { return toml_string(platform::cp866_to_utf8(cp866)); }

// A byte that reads back as itself when written as its character.
bool writable_as_character(std::uint8_t b) {
  auto back = platform::cp866_from_unicode(platform::glyph_of(b));
  return back && *back == b;
}

// Y is written as a quoted character; a byte that would not come back as itself is written as a
// number, which single_character also accepts. The cast keeps that number from being negative.
std::string character_field(char c) {
  const auto b = static_cast<std::uint8_t>(c);
  if (!writable_as_character(b)) return std::to_string(b);
  return plain(std::string(1, c));
}

// In part 1, target 507 becomes "part2:7": 3 - part is the other part, and the offset of 500 is
// taken off. Targets up to 500 stay plain numbers.
std::string reference(int part, int target) {
  if (target > max_frame_number && target <= 2 * max_frame_number)
    return "\"part" + std::to_string(3 - part) + ":" + std::to_string(target - other_data_set_offset) + "\"";
  return std::to_string(target);
}

std::string feedback_colour(int code) {
  if (code == keep_colour_code) return "\"keep\"";
  if (auto name = foreground_code_name(code)) return toml_string(*name);
  return std::to_string(code);
}

std::string hint_colour(int colour) {
  if (auto name = text_colour_name(colour)) return toml_string(*name);
  return std::to_string(colour);
}

std::string tune(int t) {
  if (t == tune_right) return "\"right\"";
  if (t == tune_wrong) return "\"wrong\"";
  return std::to_string(t);
}

// Line breaks are put only inside the brackets of the feedback list, which TOML lets run over
// several lines even within an inline table.
std::string jump(int part, const Jump& j, const std::string& indent) {
  std::string out = "{ goto = " + reference(part, j.target);
  if (j.tune != tune_none) out += ", tune = " + tune(j.tune);
  if (!j.feedback.empty()) {
    out += ", feedback = [\n";
    for (const FeedbackLine& l : j.feedback)
      out += indent + "    { row = " + std::to_string(l.row) + ", col = " + std::to_string(l.col) +
             ", colour = " + feedback_colour(l.colour) + ", text = " + plain(l.text) + " },\n";
    out += indent + "]";
  }
  return out + " }";
}

// A tabulation ends the stripping because it takes up columns, which the other codes do not.
std::string leading_codes_stripped(const std::string& bytes) {
  std::size_t k = 0;
  while (k < bytes.size() && is_renderer_control(static_cast<std::uint8_t>(bytes[k])) &&
         static_cast<std::uint8_t>(bytes[k]) != engine::stream_code::tab)
    ++k;
  return bytes.substr(k);
}

// Call it only for pieces that passed fits_picture: it needs at least one piece, rising rows and
// columns from 1. The line break after the opening quotes is dropped on reading.
std::string picture(const std::vector<TextPiece>& pieces) {
  std::string out = "'''\n";
  int row = pieces.front().row;
  for (const TextPiece& p : pieces) {
    // Fills the gap with empty rows: after a piece on row 3 row is 4, so a next piece on row 5
    // gets one empty row before it.
    for (; row < p.row; ++row) out += '\n';
    out += std::string(static_cast<std::size_t>(p.col - 1), ' ') + markup_of(p.bytes) + '\n';
    ++row;
  }
  return out + "'''";
}

void write_frame(std::ostream& out, int part, const Frame& f, bool topic_from_file) {
  const Program program = program_showing(part, f.number);
  const Handler handler = handler_of(program, f.type, f.mode);
  const HandlerUse use = uses_of(handler, f.type);

  out << "\n[[frame]]\nnumber = " << f.number << '\n';
  if (f.type != 0) out << "type = " << f.type << '\n';
  if (f.mode == pause_mode) out << "mode = \"pause\"\n";
  else if (f.mode == menu_mode) out << "mode = \"menu\"\n";
  else if (f.mode == answer_mode) {
    // The default; said only where the mode decides the handler.
    if (handler == Handler::answer) out << "mode = \"answer\"\n";
  } else out << "mode = " << character_field(f.mode) << '\n';
  if (f.clear != 'N') out << "clear = " << character_field(f.clear) << '\n';
  if (f.background >= 0 && f.background < 8) {
    if (f.background != 0)
      out << "background = " << toml_string(background_names[static_cast<std::size_t>(f.background)]) << '\n';
  } else {
    out << "background = " << f.background << '\n';
  }
  if (f.input_row != 0 || f.input_col != 0)
    out << "input = { row = " << f.input_row << ", col = " << f.input_col << " }\n";
  // The topic already stands at the head of the file, and the reader gives it to each frame
  // without its own.
  if (!topic_from_file && f.topic != 0) out << "topic = " << f.topic << '\n';
  if (f.menu_answer != 0) out << "menu_answer = " << f.menu_answer << '\n';

  // The number field, in the form its meaning suggests; left out where it is worked out again.
  bool worked_out = false;
  // With three choices and param 3 nothing is written, as compute_param gives 3 again; a param of
  // 4 is written out and read back as given.
  if (use.param == ParamUse::choice_count) worked_out = f.param == static_cast<int>(f.choices.size());
  if (use.param == ParamUse::answer_length) worked_out = f.answer && f.param == static_cast<int>(f.answer->size());
  if (use.param == ParamUse::next_frame) out << "next = " << reference(part, f.param) << '\n';
  else if (!worked_out && (f.param != 0 || use.param != ParamUse::none)) out << "param = " << f.param << '\n';

  if (f.answer) out << "answer = " << plain(*f.answer) << '\n';
  if (f.hint)
    out << "hint = { row = " << f.hint->row << ", col = " << f.hint->col << ", colour = " << hint_colour(f.hint->colour)
        << ", text = " << plain(f.hint->text) << " }\n";

  if (!f.pieces.empty()) {
    if (fits_picture(f.pieces)) {
      if (f.pieces.front().row != 1) out << "text_row = " << f.pieces.front().row << '\n';
      out << "text = " << picture(f.pieces) << '\n';
    } else {
      out << "segment = [\n";
      for (const TextPiece& p : f.pieces)
        out << "    { row = " << p.row << ", col = " << p.col << ", text = " << toml_string(markup_of(p.bytes))
            << " },\n";
      out << "]\n";
    }
  }
  if (!f.choices.empty()) {
    out << "choice = [\n";
    for (const Jump& j : f.choices) out << "    " << jump(part, j, "    ") << ",\n";
    out << "]\n";
  }
  if (f.on_right) out << "on_right = " << jump(part, *f.on_right, "") << '\n';
  if (f.on_wrong) out << "on_wrong = " << jump(part, *f.on_wrong, "") << '\n';
  // Must come last: it opens the table [frame.dos], and a key written after that header would
  // belong to it and not to the frame.
  if (f.practice) out << practice_source(*f.practice);
}

// Topic 7 gives topic-007.toml. The zeros make name order, in which the reader takes the files,
// the same as number order.
std::string topic_file_name(int topic) {
  if (topic == 0) return "frames.toml";
  char name[32];
  std::snprintf(name, sizeof name, "topic-%03d.toml", topic);
  return name;
}

}  // namespace

// Tells whether read_picture would give back these same pieces. Rows must rise, as a row makes one
// piece. " Hi" at column 5 would come back as "Hi" at column 6, a trailing space would be lost, a
// piece of codes alone would join the next, and three single quotes would end the string.
bool fits_picture(const std::vector<TextPiece>& pieces) {
  int row = 0;
  for (const TextPiece& p : pieces) {
    if (p.row <= row || p.row > 25 || p.col < 1 || p.col > 200) return false;
    row = p.row;
    const std::string content = leading_codes_stripped(p.bytes);
    if (content.empty() || content.front() == ' ' || p.bytes.back() == ' ') return false;
    if (markup_of(p.bytes).find("'''") != std::string::npos) return false;
  }
  return !pieces.empty();
}

std::map<std::string, std::string> write_sources(const DataSet& data_set) {
  std::map<std::string, std::string> files;
  files[data_set_file_name] = "part = " + std::to_string(data_set.part) + "\n";

  // Holds pointers into data_set.frames, so sorting leaves the data set itself untouched.
  std::map<int, std::vector<const Frame*>> by_topic;
  for (const Frame& f : data_set.frames) by_topic[f.topic].push_back(&f);
  for (auto& [topic, frames] : by_topic) {
    std::sort(frames.begin(), frames.end(), [](const Frame* a, const Frame* b) { return a->number < b->number; });
    std::ostringstream out;
    // Topic 0 means none and gets no line; the reader takes only 1 to 255.
    if (topic != 0) out << "# The frames from which F7 leads to frame " << topic << ".\ntopic = " << topic << '\n';
    for (const Frame* f : frames) write_frame(out, data_set.part, *f, topic != 0);
    files[topic_file_name(topic)] = out.str();
  }
  return files;
}

// Returns an empty string on success and otherwise the message to show. Without replace, a folder
// that already has .toml files is left as it is.
std::string write_source_folder(const DataSet& data_set, const fs::path& folder, bool replace) {
  std::error_code ec;
  std::vector<fs::path> existing;
  if (fs::exists(folder, ec)) {
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec))
      if (e.path().extension() == ".toml") existing.push_back(e.path());
  }
  if (!existing.empty() && !replace)
    return folder.string() + " already holds lesson sources; give --force to replace them";
  // A topic file left from an earlier set would be read in along with the new ones.
  for (const fs::path& p : existing) fs::remove(p, ec);
  fs::create_directories(folder, ec);
  if (ec) return folder.string() + ": " + ec.message();
  for (const auto& [name, content] : write_sources(data_set)) {
    const platform::DurableResult r = platform::replace_file_durably(folder / name, content);
    if (!r.ok) return (folder / name).string() + ": " + r.error;
  }
  return {};
}

}  // namespace zeft::course
