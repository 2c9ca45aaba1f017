/*
 * Turns TOML lesson sources into the frames of a DataSet and reports problems of form with their
 * file and line. read_data_set takes the part from the head file first, because frame references
 * are resolved against it, then hands the topic files in name order to read_topic_source. That
 * builds a FileReader over the raw text, parses the same text and walks the tables, appending
 * frames to the shared data set. Reading generally goes on after a problem with a fallback value,
 * so one pass can report several; a caller has to look at the diagnostics as well as the result.
 */
#include "source_reader.h"

#include <toml++/toml.h>
#include <algorithm>
#include <fstream>
#include <sstream>

#include "colour_names.h"
#include "frame_roles.h"
#include "markup.h"
#include "practice_source.h"

namespace zeft::course {

namespace {

// The ceiling for input, feedback and segment positions and for param, whose floor of -32768
// completes the signed 16-bit range.
constexpr int int16_max = 32767;

// Everything the reading of one file needs: its name, its lines (for the lines of picture rows)
// and where to report.
class FileReader {
 public:
  FileReader(DataSet& data_set, std::string file, std::string_view text, Diagnostics& diagnostics)
      : data_set_(data_set), file_(std::move(file)), diagnostics_(diagnostics) {
    // Splits on line feeds so that lines_[n - 1] is line n of the source. The <= gives a text that
    // ends in a line feed, and also an empty text, one last empty line. A carriage return stays at
    // the end of its line.
    std::size_t start = 0;
    while (start <= text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string_view::npos) end = text.size();
      lines_.emplace_back(text.substr(start, end - start));
      start = end + 1;
    }
  }

  void read_topic_file(const toml::table& root);

  SourcePlace at(const toml::node& node) const { return {file_, static_cast<int>(node.source().begin.line)}; }
  // For the rows inside a multi-line string, which have no TOML node of their own to take a line
  // from.
  SourcePlace at_line(int line) const { return {file_, line}; }

  void error(const SourcePlace& place, std::string message) { diagnostics_.error(place, std::move(message)); }

 private:
  std::optional<int> integer(const toml::node& node, std::string_view what, int min, int max);
  std::optional<std::string> string(const toml::node& node, std::string_view what);
  const toml::table* table(const toml::node& node, std::string_view what);
  void unknown_keys(const toml::table& t, std::initializer_list<std::string_view> known, std::string_view where);
  std::optional<int> frame_reference(const toml::node& node, std::string_view what);
  std::string plain_text(const toml::node& node, std::string_view what);
  std::optional<int> single_character(const toml::node& node, std::string_view what);

  void read_frame(const toml::table& t, std::optional<int> file_topic, const SourcePlace& file_topic_place);
  std::optional<Jump> read_jump(const toml::node& node, std::string_view what);
  std::optional<FeedbackLine> read_feedback_line(const toml::node& node);
  std::optional<Hint> read_hint(const toml::node& node);
  void read_picture(Frame& frame, const toml::node& node, int first_row);
  void read_segments(Frame& frame, const toml::node& node);
  void compute_param(Frame& frame);

  // Frames are appended here as they are read. Its part must be set beforehand, since
  // frame_reference and compute_param depend on it.
  DataSet& data_set_;
  std::string file_;
  Diagnostics& diagnostics_;
  std::vector<std::string> lines_;
};

// Takes only a TOML integer: 3.0 or a quoted "3" is refused, not converted. nullopt means the
// problem has already been reported, so callers just choose a fallback.
std::optional<int> FileReader::integer(const toml::node& node, std::string_view what, int min, int max) {
  const auto* value = node.as_integer();
  if (!value) {
    error(at(node), std::string(what) + " must be a whole number");
    return std::nullopt;
  }
  const std::int64_t v = value->get();
  // Compared in 64 bits before the cast to int, so a huge number is reported with its own digits
  // and cannot wrap into the permitted range.
  if (v < min || v > max) {
    error(at(node), std::string(what) + " must be from " + std::to_string(min) + " to " + std::to_string(max) +
                        ", not " + std::to_string(v));
    return std::nullopt;
  }
  return static_cast<int>(v);
}

std::optional<std::string> FileReader::string(const toml::node& node, std::string_view what) {
  const auto* value = node.as_string();
  if (!value) {
    error(at(node), std::string(what) + " must be a text in quotes");
    return std::nullopt;
  }
  return value->get();
}

const toml::table* FileReader::table(const toml::node& node, std::string_view what) {
  const auto* t = node.as_table();
  if (!t) error(at(node), std::string(what) + " must be a table ({ key = value, ... })");
  return t;
}

// Only reports: an unknown key is passed over and the table is read on. Without this a misspelt
// optional key would go unnoticed. The line is that of the key, as the value may stand further
// down.
void FileReader::unknown_keys(const toml::table& t, std::initializer_list<std::string_view> known,
                              std::string_view where) {
  for (const auto& [key, value] : t) {
    if (std::find(known.begin(), known.end(), key.str()) != known.end()) continue;
    std::string list;
    for (std::string_view k : known) list += (list.empty() ? "" : ", ") + std::string(k);
    error({file_, static_cast<int>(key.source().begin.line)},
          "unknown key `" + std::string(key.str()) + "` in " + std::string(where) + " (known: " + list + ")");
  }
}

// 1-1000 as stored, or "partN:M" resolved by the +500 rule against this data set's part.
std::optional<int> FileReader::frame_reference(const toml::node& node, std::string_view what) {
  // A plain number is taken as already stored, so one above max_frame_number names a frame of the
  // other part without any conversion.
  if (node.is_integer()) return integer(node, what, 1, 2 * max_frame_number);
  const auto* s = node.as_string();
  if (!s) {
    error(at(node), std::string(what) + " must be a frame number or \"part1:N\" / \"part2:N\"");
    return std::nullopt;
  }
  const std::string& text = s->get();
  int part = 0;
  int number = 0;
  char tail = 0;
  // The trailing %c catches leftovers: "part2:7" fills two fields, while "part2:7x" fills three
  // and is refused.
  if (std::sscanf(text.c_str(), "part%d:%d%c", &part, &number, &tail) != 2 || (part != 1 && part != 2) || number < 1 ||
      number > max_frame_number) {
    error(at(node), std::string(what) + " \"" + text +
                        "\" is not a frame: write a number or \"part1:N\" / \"part2:N\" with N from 1 to 500");
    return std::nullopt;
  }
  // In a part 1 set "part1:7" gives 7 and "part2:7" gives 7 + other_data_set_offset; in a part 2
  // set it is the other way round.
  return part == data_set_.part ? number : number + other_data_set_offset;
}

// Bytes are returned even when some characters were reported as problems, and a value that is not
// a text gives an empty string. The result alone therefore does not tell a failure from an empty
// text.
std::string FileReader::plain_text(const toml::node& node, std::string_view what) {
  auto text = string(node, what);
  if (!text) return {};
  std::vector<std::string> problems;
  std::string bytes = encode_plain(*text, problems);
  for (const std::string& p : problems) error(at(node), std::string(what) + ": " + p);
  return bytes;
}

// A one-character field (mode, clear): the character as written, or a byte value as a number.
std::optional<int> FileReader::single_character(const toml::node& node, std::string_view what) {
  if (node.is_integer()) return integer(node, what, 0, 255);
  auto text = string(node, what);
  if (!text) return std::nullopt;
  std::vector<std::string> problems;
  const std::string bytes = encode_plain(*text, problems);
  for (const std::string& p : problems) error(at(node), std::string(what) + ": " + p);
  // Stricter than plain_text: a character that could not be encoded gives no value, and the caller
  // keeps its default.
  if (!problems.empty()) return std::nullopt;
  if (bytes.size() != 1) {
    error(at(node), std::string(what) + " must be one character, not \"" + *text + "\"");
    return std::nullopt;
  }
  // Goes through uint8_t so that a byte of 128 or more comes back as 128 to 255 and not as a
  // negative number where char is signed. This matches the range accepted for a number.
  return static_cast<std::uint8_t>(bytes[0]);
}

// The topic is read before the frames because a frame without a topic of its own takes it. A topic
// that fails its check leaves file_topic empty, and such frames then count as having none given. A
// file without frames is accepted.
void FileReader::read_topic_file(const toml::table& root) {
  unknown_keys(root, {"topic", "frame"}, "a topic file");
  std::optional<int> file_topic;
  SourcePlace file_topic_place;
  if (const toml::node* topic = root.get("topic")) {
    file_topic = integer(*topic, "topic", 1, 255);
    file_topic_place = at(*topic);
  }
  const toml::node* frames = root.get("frame");
  if (!frames) return;
  const auto* list = frames->as_array();
  if (!list) {
    error(at(*frames), "frames are written as [[frame]] tables");
    return;
  }
  for (const toml::node& f : *list) {
    // An entry that is not a table is reported and passed over; the frames after it are still
    // read.
    if (const toml::table* t = table(f, "a frame")) read_frame(*t, file_topic, file_topic_place);
  }
}

// Fills one Frame and appends it to the data set. Only a missing or bad number drops the frame;
// after other problems a field gets a fallback or keeps its default. Order matters at the end:
// compute_param needs type, mode, answer and choices in place.
void FileReader::read_frame(const toml::table& t, std::optional<int> file_topic, const SourcePlace& file_topic_place) {
  unknown_keys(t,
               {"number", "type", "mode", "clear", "background", "input", "topic", "menu_answer", "next", "param",
                "answer", "hint", "text", "text_row", "segment", "choice", "on_right", "on_wrong", "dos"},
               "a frame");
  Frame frame;
  frame.place = at(t);
  // Remembers where each key's value stands, so that a check made after reading, such as the one
  // on choice below, can point there and not just at the frame.
  for (const auto& [key, value] : t) frame.key_places[std::string(key.str())] = at(value);

  const toml::node* number = t.get("number");
  if (!number) {
    error(frame.place, "a frame without a `number`");
    return;
  }
  if (auto n = integer(*number, "number", 1, max_frame_number)) frame.number = *n;
  else return;
  frame.place = at(*number);

  if (const toml::node* n = t.get("type")) frame.type = integer(*n, "type", 0, 99).value_or(0);
  if (const toml::node* n = t.get("background")) {
    if (n->is_string()) {
      const std::string name = n->as_string()->get();
      if (auto bg = background_of(name)) frame.background = *bg;
      else
        error(at(*n), "unknown background \"" + name +
                          "\"; the backgrounds are black, blue, green, cyan, red, magenta, brown, grey");
    } else {
      frame.background = integer(*n, "background", 0, 7).value_or(0);
    }
  }
  // The three names are tried before single_character, which would refuse them as longer than one
  // character. Otherwise "x" and 120 store the same byte, and a refused value leaves the mode as
  // it was.
  if (const toml::node* n = t.get("mode")) {
    if (n->is_string() && n->as_string()->get() == "pause") frame.mode = pause_mode;
    else if (n->is_string() && n->as_string()->get() == "menu") frame.mode = menu_mode;
    else if (n->is_string() && n->as_string()->get() == "answer") frame.mode = answer_mode;
    else if (auto c = single_character(*n, "mode (pause, menu, answer or one character)"))
      frame.mode = static_cast<char>(*c);
  }
  if (const toml::node* n = t.get("clear")) {
    if (auto c = single_character(*n, "clear (\"Y\" or \"y\")")) frame.clear = static_cast<char>(*c);
  }
  if (const toml::node* n = t.get("input")) {
    if (const toml::table* in = table(*n, "input")) {
      unknown_keys(*in, {"row", "col"}, "input");
      if (const toml::node* r = in->get("row")) frame.input_row = integer(*r, "input row", 0, int16_max).value_or(0);
      else error(at(*n), "input needs a `row`");
      if (const toml::node* c = in->get("col")) frame.input_col = integer(*c, "input col", 0, int16_max).value_or(0);
      else error(at(*n), "input needs a `col`");
    }
  }
  if (const toml::node* n = t.get("topic")) {
    // The frame's own topic wins over the file's even when its value is refused: the topic is then
    // 0 and still marked as given.
    frame.topic = integer(*n, "topic", 1, 255).value_or(0);
    frame.topic_given = true;
  } else if (file_topic) {
    frame.topic = *file_topic;
    frame.topic_given = true;
    // The frame has no topic key here, so a later message about its topic is sent to the topic
    // line at the head of the file.
    frame.key_places["topic"] = file_topic_place;
  }
  if (const toml::node* n = t.get("menu_answer")) frame.menu_answer = integer(*n, "menu_answer", 0, 9).value_or(0);
  const toml::node* next = t.get("next");
  const toml::node* param = t.get("param");
  // Both keys fill frame.param. After the report next wins and param is not read. param_given is
  // set below even for a refused value, which keeps compute_param from replacing the fallback 0
  // with a count.
  if (next && param) error(at(*param), "give either `next` or `param`: they are the same field");
  if (next) {
    frame.param = frame_reference(*next, "next").value_or(0);
    frame.param_given = true;
  } else if (param) {
    frame.param = integer(*param, "param", -32768, int16_max).value_or(0);
    frame.param_given = true;
  }
  if (const toml::node* n = t.get("answer")) {
    // Set even when the value was refused, as plain_text then gives an empty text, so a clash with
    // choices is still noticed further down.
    frame.answer = plain_text(*n, "answer");
  }
  if (const toml::node* n = t.get("hint")) frame.hint = read_hint(*n);

  int text_row = 1;
  if (const toml::node* n = t.get("text_row")) text_row = integer(*n, "text_row", 1, 25).value_or(1);
  if (const toml::node* n = t.get("text")) read_picture(frame, *n, text_row);
  else if (t.get("text_row")) error(frame.place_of("text_row"), "`text_row` without a `text` picture");
  // Segments are added after the picture's rows, so a frame may have both and pieces keeps that
  // order.
  if (const toml::node* n = t.get("segment")) read_segments(frame, *n);

  if (const toml::node* n = t.get("choice")) {
    if (const auto* list = n->as_array()) {
      // The entries beyond the ninth are still read, so that mistakes in them are reported too;
      // the resize after the loop then keeps the first nine.
      if (list->size() > 9) error(at(*n), "a frame has at most 9 choices, not " + std::to_string(list->size()));
      int k = 0;
      for (const toml::node& c : *list) {
        ++k;
        // A choice that cannot be read still takes up its place, with target 0. Without that the
        // later choices would move up by one and the count used by compute_param would be short.
        if (auto jump = read_jump(c, "choice " + std::to_string(k))) frame.choices.push_back(*jump);
        else frame.choices.push_back(Jump{0, tune_none, {}, at(c)});
      }
      frame.choices.resize(std::min<std::size_t>(frame.choices.size(), 9));
    } else {
      error(at(*n), "`choice` is a list of jump descriptors ([[frame.choice]] tables)");
    }
  }
  if (const toml::node* n = t.get("on_right")) frame.on_right = read_jump(*n, "on_right");
  if (const toml::node* n = t.get("on_wrong")) frame.on_wrong = read_jump(*n, "on_wrong");
  if (!frame.choices.empty() && (frame.answer || frame.on_right || frame.on_wrong))
    error(frame.place_of("choice"),
          "a frame has either choices or an answer with on_right/on_wrong: both use the same bytes of the record");

  if (const toml::node* n = t.get("dos")) {
    // The lambda turns a node into this file's name and line, so read_practice can report without
    // knowing about FileReader.
    frame.practice =
        read_practice(*n, [this](const toml::node& where, const std::string& message) { error(at(where), message); });
    // read_practice sees only the dos table, which does not hold the number of its frame, so it is
    // filled in here.
    if (frame.practice) frame.practice->frame = frame.number;
  }

  compute_param(frame);
  data_set_.frames.push_back(std::move(frame));
}

// Works out param where the source left it out, by what the frame's handler uses the field for.
// Three choices give 3 where a choice count is wanted; an answer length is counted in encoded
// bytes, not in the UTF-8 bytes of the source. For other uses param keeps its default. The writer
// relies on this and leaves out a param that would come out the same.
void FileReader::compute_param(Frame& frame) {
  if (frame.param_given) return;
  const Program program = program_showing(data_set_.part, frame.number);
  const HandlerUse use = uses_of(handler_of(program, frame.type, frame.mode), frame.type);
  if (use.param == ParamUse::choice_count) frame.param = static_cast<int>(frame.choices.size());
  if (use.param == ParamUse::answer_length && frame.answer) frame.param = static_cast<int>(frame.answer->size());
}

// Gives nullopt only when the value is not a table. With a missing or bad goto the jump is still
// returned, so that its tune and feedback are checked as well.
std::optional<Jump> FileReader::read_jump(const toml::node& node, std::string_view what) {
  const toml::table* t = table(node, what);
  if (!t) return std::nullopt;
  unknown_keys(*t, {"goto", "tune", "feedback"}, std::string(what));
  Jump jump;
  jump.place = at(node);
  if (const toml::node* g = t->get("goto")) {
    jump.target = frame_reference(*g, std::string(what) + " goto").value_or(0);
    // Messages about the target should point at the goto, which can stand on a later line than the
    // start of the jump.
    jump.place = at(*g);
  } else {
    error(at(node), std::string(what) + " needs a `goto`");
  }
  if (const toml::node* n = t->get("tune")) {
    // A number is taken besides the two words, because the writer puts any other tune down that
    // way.
    if (n->is_string() && n->as_string()->get() == "right") jump.tune = tune_right;
    else if (n->is_string() && n->as_string()->get() == "wrong") jump.tune = tune_wrong;
    else if (n->is_integer()) jump.tune = integer(*n, "tune", 0, 255).value_or(0);
    else error(at(*n), "tune must be \"right\" or \"wrong\" (leave it out for none)");
  }
  if (const toml::node* n = t->get("feedback")) {
    if (const auto* list = n->as_array()) {
      for (const toml::node& line : *list)
        if (auto l = read_feedback_line(line)) jump.feedback.push_back(std::move(*l));
    } else {
      error(at(*n), "feedback is a list of lines: [{ row = R, col = C, colour = \"yellow\", text = \"...\" }]");
    }
  }
  return jump;
}

// A missing row or column is reported but does not drop the line, so its colour and text are
// checked in the same pass. Only a value that is not a table gives nullopt.
std::optional<FeedbackLine> FileReader::read_feedback_line(const toml::node& node) {
  const toml::table* t = table(node, "a feedback line");
  if (!t) return std::nullopt;
  unknown_keys(*t, {"row", "col", "colour", "text"}, "a feedback line");
  FeedbackLine line;
  line.place = at(node);
  if (const toml::node* n = t->get("row")) line.row = integer(*n, "feedback row", 0, int16_max).value_or(0);
  else error(line.place, "a feedback line needs a `row`");
  if (const toml::node* n = t->get("col")) line.col = integer(*n, "feedback col", 0, int16_max).value_or(0);
  else error(line.place, "a feedback line needs a `col`");
  if (const toml::node* n = t->get("colour")) {
    if (n->is_string()) {
      const std::string name = n->as_string()->get();
      if (name == "keep") line.colour = keep_colour_code;
      else if (auto code = foreground_code_of(name)) line.colour = *code;
      else
        error(at(*n), "unknown feedback colour \"" + name +
                          "\"; the colours are blinking-red, blue, green, cyan, light-red, magenta, yellow, grey, "
                          "light-cyan, black, keep");
    } else {
      // The writer falls back to the raw number for a code without a name, so it is read here too;
      // a refused number becomes 7.
      line.colour = integer(*n, "feedback colour", 0, 255).value_or(7);
    }
  }
  if (const toml::node* n = t->get("text")) line.text = plain_text(*n, "feedback text");
  return line;
}

// Read like a feedback line, but rows and columns go only up to 255 and colour names are looked up
// with text_colour_of instead of foreground_code_of.
std::optional<Hint> FileReader::read_hint(const toml::node& node) {
  const toml::table* t = table(node, "hint");
  if (!t) return std::nullopt;
  unknown_keys(*t, {"row", "col", "colour", "text"}, "hint");
  Hint hint;
  hint.place = at(node);
  if (const toml::node* n = t->get("row")) hint.row = integer(*n, "hint row", 0, 255).value_or(0);
  else error(hint.place, "a hint needs a `row`");
  if (const toml::node* n = t->get("col")) hint.col = integer(*n, "hint col", 0, 255).value_or(0);
  else error(hint.place, "a hint needs a `col`");
  if (const toml::node* n = t->get("colour")) {
    if (n->is_string()) {
      const std::string name = n->as_string()->get();
      if (auto c = text_colour_of(name)) hint.colour = *c;
      else error(at(*n), "unknown hint colour \"" + name + "\"; see the 16 text colours in course/README.md");
    } else {
      hint.colour = integer(*n, "hint colour", 0, 255).value_or(7);
    }
  }
  if (const toml::node* n = t->get("text")) hint.text = plain_text(*n, "hint text");
  return hint;
}

// Makes one TextPiece of each row that has characters. Leading blanks become the column, trailing
// spaces are dropped, and codes on a row without characters go to the next piece. A row's place in
// the string gives its screen row: with first_row 5 the third row lands on row 7.
void FileReader::read_picture(Frame& frame, const toml::node& node, int first_row) {
  auto text = string(node, "text");
  if (!text) return;
  // The line of the picture's first row: a multi-line string drops the line break right after
  // its opening quotes.
  int line = static_cast<int>(node.source().begin.line);
  const auto column = static_cast<std::size_t>(node.source().begin.column);
  // toml++ positions count from 1 while lines_ and substr count from 0, hence the - 1. A position
  // outside the text leaves the line as it is.
  if (line >= 1 && static_cast<std::size_t>(line) <= lines_.size()) {
    std::string_view source_line = lines_[static_cast<std::size_t>(line - 1)];
    if (column >= 1 && column - 1 <= source_line.size()) {
      std::string_view rest = source_line.substr(column - 1);
      if ((rest.starts_with("'''") || rest.starts_with("\"\"\"")) &&
          rest.substr(3).find_first_not_of(" \r") == std::string_view::npos)
        ++line;
    }
  }

  std::vector<std::string_view> rows;
  std::string_view all = *text;
  // Empty rows are kept because they count as screen rows, but a final line break adds none: A, an
  // empty row and B, each ended by a line break, give three rows. A carriage return before the
  // break is cut off.
  while (!all.empty()) {
    std::size_t end = all.find('\n');
    std::string_view row = all.substr(0, end);
    if (!row.empty() && row.back() == '\r') row.remove_suffix(1);
    rows.push_back(row);
    if (end == std::string_view::npos) break;
    all.remove_prefix(end + 1);
  }

  std::string carried;  // codes of rows without characters, for the next piece
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const SourcePlace place = at_line(line + static_cast<int>(i));
    std::vector<std::string> problems;
    std::vector<TextToken> tokens = parse_markup(rows[i], problems);
    for (const std::string& p : problems) error(place, p);

    std::string prefix = carried;
    int col = 1;
    std::size_t k = 0;
    // Codes before the first character take no column: for blank, code, blank, H the piece starts
    // at column 3 and its bytes are the code and H.
    for (; k < tokens.size(); ++k) {
      if (tokens[k].kind == TextToken::Kind::blank) ++col;
      else if (tokens[k].kind == TextToken::Kind::code) prefix += static_cast<char>(tokens[k].byte);
      else break;
    }
    if (k == tokens.size()) {
      // prefix already begins with the codes carried so far, so assigning it keeps them all, in
      // order.
      carried = prefix;
      continue;
    }
    // The codes are in prefix now; left here they would be put in front of the next piece a second
    // time.
    carried.clear();
    std::string bytes = prefix;
    // From the first character on, blank tokens are written out like the others, which keeps the
    // spacing inside the row.
    for (; k < tokens.size(); ++k) bytes += static_cast<char>(tokens[k].byte);
    while (!bytes.empty() && bytes.back() == ' ') bytes.pop_back();
    frame.pieces.push_back({first_row + static_cast<int>(i), col, std::move(bytes), place, true});
  }
  // Codes after the last characters still change the colour the frame leaves in force.
  if (!carried.empty() && !frame.pieces.empty()) frame.pieces.back().bytes += carried;
}

// A segment names its row and column itself, so nothing is trimmed here or turned into a column.
// That is why the writer uses this form for pieces a picture cannot hold. A refused row or column
// becomes 1, and the piece is added even when its text is missing.
void FileReader::read_segments(Frame& frame, const toml::node& node) {
  const auto* list = node.as_array();
  if (!list) {
    error(at(node), "`segment` is a list of { row = R, col = C, text = \"...\" }");
    return;
  }
  for (const toml::node& s : *list) {
    const toml::table* t = table(s, "a segment");
    if (!t) continue;
    unknown_keys(*t, {"row", "col", "text"}, "a segment");
    TextPiece piece;
    piece.place = at(s);
    if (const toml::node* n = t->get("row")) piece.row = integer(*n, "segment row", 1, int16_max).value_or(1);
    else error(piece.place, "a segment needs a `row`");
    if (const toml::node* n = t->get("col")) piece.col = integer(*n, "segment col", 1, int16_max).value_or(1);
    else error(piece.place, "a segment needs a `col`");
    if (const toml::node* n = t->get("text")) {
      if (auto text = string(*n, "segment text")) {
        std::vector<std::string> problems;
        piece.bytes = bytes_of(parse_markup(*text, problems));
        for (const std::string& p : problems) error(at(*n), p);
      }
    }
    frame.pieces.push_back(std::move(piece));
  }
}

// Opened in binary so that line ends arrive as stored. ok is set right after opening, so an empty
// file still counts as read and gives an empty text.
std::string read_whole_file(const std::filesystem::path& path, bool& ok) {
  std::ifstream in(path, std::ios::binary);
  ok = static_cast<bool>(in);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// toml++ throws on bad syntax. The exception becomes one diagnostic and nullopt here, so a broken
// topic file does not stop the reading of the others.
std::optional<toml::table> parse_toml(const std::string& file, const std::string& text, Diagnostics& diagnostics) {
  try {
    return toml::parse(std::string_view(text), std::string_view(file));
  } catch (const toml::parse_error& e) {
    diagnostics.error({file, static_cast<int>(e.source().begin.line)}, std::string(e.description()));
    return std::nullopt;
  }
}

}  // namespace

// The tabulation is tested first because it has a width of its own: a tabulation, a code and AB
// give 8 + 0 + 2 = 10. It counts as eight wherever it stands, not up to a tab stop.
int columns_of(std::string_view bytes) {
  int columns = 0;
  for (const char c : bytes) {
    const auto b = static_cast<std::uint8_t>(c);
    if (b == 9) columns += 8;
    else if (!is_renderer_control(b)) columns += 1;
  }
  return columns;
}

// The reader gets the same text that is parsed, so the lines toml++ reports match its own. If
// parsing fails, the data set gains no frames from this text.
void read_topic_source(DataSet& data_set, const std::string& file, std::string_view text, Diagnostics& diagnostics) {
  FileReader reader(data_set, file, text, diagnostics);
  auto root = parse_toml(file, std::string(text), diagnostics);
  if (root) reader.read_topic_file(*root);
}

std::optional<DataSet> read_data_set(const std::filesystem::path& folder, Diagnostics& diagnostics) {
  namespace fs = std::filesystem;
  const fs::path head = folder / data_set_file_name;
  const std::string head_name = head.generic_string();
  bool ok = false;
  const std::string head_text = read_whole_file(head, ok);
  if (!ok) {
    diagnostics.error({head_name, 0}, "no data set here: " + folder.generic_string() + " has no " + data_set_file_name +
                                          " (it says `part = 1` or `part = 2`)");
    return std::nullopt;
  }
  auto root = parse_toml(head_name, head_text, diagnostics);
  if (!root) return std::nullopt;

  DataSet data_set;
  data_set.folder = folder;
  data_set.place = {head_name, 1};
  for (const auto& [key, value] : *root) {
    if (key.str() != "part")
      diagnostics.error({head_name, static_cast<int>(key.source().begin.line)},
                        "unknown key `" + std::string(key.str()) + "` in " + data_set_file_name + " (known: part)");
  }
  // Unlike an unknown key, a missing or bad part ends the reading: without it no reference to the
  // other part could be resolved.
  const toml::node* part = root->get("part");
  if (!part || !part->is_integer() || (part->as_integer()->get() != 1 && part->as_integer()->get() != 2)) {
    diagnostics.error({head_name, part ? static_cast<int>(part->source().begin.line) : 1},
                      std::string(data_set_file_name) + " must say `part = 1` or `part = 2`");
    return std::nullopt;
  }
  data_set.part = static_cast<int>(part->as_integer()->get());
  data_set.place.line = static_cast<int>(part->source().begin.line);

  // directory_iterator promises no order, so the paths are gathered and sorted first; frames and
  // messages then come in the same order from run to run.
  std::vector<fs::path> topics;
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".toml") continue;
    // The head file ends in .toml as well; read as a topic file, its part key would be reported as
    // unknown.
    if (entry.path().filename() == data_set_file_name) continue;
    topics.push_back(entry.path());
  }
  std::sort(topics.begin(), topics.end());
  for (const fs::path& topic : topics) {
    const std::string name = topic.generic_string();
    const std::string text = read_whole_file(topic, ok);
    if (!ok) {
      diagnostics.error({name, 0}, "cannot read this file");
      continue;
    }
    read_topic_source(data_set, name, text, diagnostics);
  }
  return data_set;
}

}  // namespace zeft::course
