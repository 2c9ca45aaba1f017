// A small course written from C++, so that a test reads like a lesson: the frames it needs, with
// their text, feedback and hints, laid out into the six course data files (and NAME when asked).
//
//   FixtureCourse course(dir);
//   auto& f = course.part1(12);              // frame 12 of the part-1 data set
//   f.mode = '2';                            // an answer frame
//   f.input_row = 20; f.input_col = 30; f.param = 3; f.answer = "DIR";
//   f.text = {{5, 10, fg(6) + cp("Как получить оглавление?")}};
//   f.on_right = {13, {{22, 5, 6, "Верно!"}}, 1};
//   course.write();
//
// Rows and columns are 1-based as on the screen. Text passed as `cp(...)` is UTF-8 turned into
// code page 866; `fg(n)` and `bg(n)` are the inline colour codes. Texts are laid out from record 1
// of the text file in frame order, then the feedback lines of every jump, one record each.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zeft::testing {

// UTF-8 to code page 866 (the test's own texts).
std::string cp(std::string_view utf8);
// Inline codes of a segment text: foreground code 0-8 or 10; background code 0-7 (byte 20 + n).
std::string fg(int code);
std::string bg(int n);

struct Segment {
  int row = 1;
  int col = 1;
  std::string text;  // code page 866 bytes with inline codes
};
// The byte stream of segments: row - 1, col - 1 (int16 each), text, 253; then the text end 253.
std::string text_stream(const std::vector<Segment>& segments);

struct FeedbackLine {
  int row = 0;
  int col = 0;
  int colour = 7;
  std::string text;  // UTF-8
};

struct Jump {
  int target = 0;
  std::vector<FeedbackLine> lines;
  int tune = 0;
};

struct Hint {
  int colour = 0;
  int row = 0;  // 0: no hint
  int col = 0;
  std::string text;  // UTF-8, at most 20 characters
};

struct Frame {
  int type = 0;
  int back = 0;  // type_code = back * 100 + type
  char clear = 'Y';
  char mode = '0';  // '0' pause, '1' menu, another character: answer
  int topic = 0;
  int input_row = 0;
  int input_col = 0;
  int menu_answer = 0;
  int param = 0;
  std::vector<Segment> text;
  std::optional<std::string> stream;  // the text stream byte for byte, instead of `text`
  std::optional<int> text_count;      // instead of the number of records the stream takes
  // The body: the choices (1-9) when any are given, otherwise the answer and its two jumps.
  std::vector<Jump> choices;
  std::string answer;  // UTF-8, at most 40 characters
  Jump on_right;
  Jump on_wrong;
  Hint hint;
};

class FixtureCourse {
 public:
  explicit FixtureCourse(std::filesystem::path directory);

  // Frame `number` of the part-1 (or part-2) data set, made blank on first use.
  Frame& part1(int number) { return frames_[0][number]; }
  Frame& part2(int number) { return frames_[1][number]; }

  // Writes the three files of each data set (a data set without frames gets empty files).
  void write() const;
  // Writes NAME with one learner record; the name is UTF-8.
  void write_learner(int saved_frame, int display_mode, std::string_view name) const;

  const std::filesystem::path& directory() const { return directory_; }

 private:
  std::filesystem::path directory_;
  std::map<int, Frame> frames_[2];
};

}  // namespace zeft::testing
