// A data set as the course tool holds it between sources and record files: frames with their
// fields as the records store them (text in code page 866 with its inline codes), and where each
// part was written, for messages.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "course_data/practice_file.h"
#include "diagnostics.h"
#include "engine/frame_numbers.h"

namespace zeft::course {

// A frame number as a target: 1-500 in the own data set, 501-1000 in the other one.
using engine::other_data_set_offset;
inline constexpr int max_frame_number = other_data_set_offset;

struct FeedbackLine {
  int row = 0;
  int col = 0;
  int colour = 7;    // a foreground code (or keep_colour_code)
  std::string text;  // code page 866
  SourcePlace place;
  friend bool operator==(const FeedbackLine& a, const FeedbackLine& b) {
    return a.row == b.row && a.col == b.col && a.colour == b.colour && a.text == b.text;
  }
};

inline constexpr int tune_none = 0;
inline constexpr int tune_right = 1;
inline constexpr int tune_wrong = 2;

struct Jump {
  int target = 0;
  int tune = tune_none;
  std::vector<FeedbackLine> feedback;
  SourcePlace place;
};

// One segment of the text stream: row and column (1-based) and the renderer's bytes.
struct TextPiece {
  int row = 1;
  int col = 1;
  std::string bytes;
  SourcePlace place;
  bool from_picture = false;
};

struct Hint {
  int colour = 7;  // a text colour 0-255 as stored
  int row = 0;
  int col = 0;
  std::string text;  // code page 866
  SourcePlace place;
};

struct Frame {
  int number = 0;
  int type = 0;
  int background = 0;
  char mode = 'A';
  char clear = 'N';
  int input_row = 0;
  int input_col = 0;
  int topic = 0;
  int menu_answer = 0;
  int param = 0;
  std::optional<std::string> answer;  // code page 866, as written (not padded)
  std::vector<Jump> choices;
  std::optional<Jump> on_right;
  std::optional<Jump> on_wrong;
  std::vector<TextPiece> pieces;
  std::optional<Hint> hint;
  // A DOS practice frame's disks and goal (its `frame` is the frame's number), stored in the
  // data set's practice file.
  std::optional<course_data::PracticeFrame> practice;

  // Where the frame and each of its keys were written; keys not written are absent.
  SourcePlace place;
  std::map<std::string, SourcePlace> key_places;
  // The source gave the number field itself (`param` or `next`) rather than letting it be worked out.
  bool param_given = false;
  bool topic_given = false;

  bool has(const std::string& key) const { return key_places.count(key) != 0; }
  SourcePlace place_of(const std::string& key) const {
    auto it = key_places.find(key);
    return it == key_places.end() ? place : it->second;
  }
};

struct DataSet {
  int part = 1;  // 1 or 2
  std::filesystem::path folder;
  SourcePlace place;  // the data_set.toml file
  std::vector<Frame> frames;

  const Frame* find(int number) const;
};

}  // namespace zeft::course
