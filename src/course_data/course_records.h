// The record layouts of the course data files and the learner file, shared by the engine and the
// course tool so that every offset exists once. Each view reads and writes one record's bytes;
// integers are 16-bit, low byte first; character fields are code page 866.
//
//   file 1  frame file   PC2DR1 / PC2DR2    70-byte frame records, record number = frame number
//   file 2  text file    PC2SCN1 / PC2SCN2  86-byte text records and message records
//   file 4  hint file    PC2REF1 / PC2REF2  23-byte hint records, record number = frame number
//   file 3  NAME                            128-byte learner record, record 1 only
//           practice file PC2DOS1 / PC2DOS2 the disks and goals of the DOS practice frames (type
//                                           30), found by frame number; not a record file, its
//                                           layout is in practice_file.h
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/course_files.h"
#include "platform/record_file.h"

namespace zeft::course_data {

inline constexpr std::size_t frame_record_length = 70;
inline constexpr std::size_t text_record_length = 86;
inline constexpr std::size_t hint_record_length = 23;
inline constexpr std::size_t learner_record_length = 128;

// The byte that ends a segment of a text stream, and the stream itself where a segment row would
// begin.
inline constexpr std::uint8_t segment_end = 253;

// The files' names (index 0: the part-1 data set; 1: the part-2 data set).
using platform::data_set_files;
using platform::DataSetFiles;
using platform::learner_file_name;
// A learner file is one record; one far larger than that is something else, never read whole.
inline constexpr std::uintmax_t learner_file_size_limit = 64 * 1024;
// Index as data_set_files; read only when a practice frame is shown.
inline constexpr const char* practice_files[2] = {data_set_files[0].practice_file, data_set_files[1].practice_file};
// Every course data file (frames, texts, hints, practice) is read whole; one larger than this is
// none of them (the whole course's files are a few hundred KB) and is never read.
inline constexpr std::uintmax_t course_file_size_limit_mb = 16;
inline constexpr std::uintmax_t course_file_size_limit = course_file_size_limit_mb * 1024 * 1024;

// A jump descriptor: 6 bytes inside a frame record.
class JumpDescriptor {
 public:
  static constexpr std::size_t size = 6;
  explicit JumpDescriptor(platform::RecordView v) : v_(v) {}
  int target_frame() const { return v_.int16(0); }
  int message_record() const { return v_.int16(2); }
  int message_lines() const { return v_.byte(4); }
  int tune() const { return v_.byte(5); }
  void set_target_frame(int n) { v_.set_int16(0, static_cast<std::int16_t>(n)); }
  void set_message_record(int n) { v_.set_int16(2, static_cast<std::int16_t>(n)); }
  void set_message_lines(int n) { v_.set_byte(4, static_cast<std::uint8_t>(n)); }
  void set_tune(int n) { v_.set_byte(5, static_cast<std::uint8_t>(n)); }

 private:
  platform::RecordView v_;
};

// A frame record: the 16-byte head, then one of two bodies over the same bytes 16-69: nine
// choices, or an expected answer with on_right and on_wrong.
class FrameRecord {
 public:
  static constexpr std::size_t answer_width = 40;
  explicit FrameRecord(platform::RecordView v) : v_(v) {}

  int text_record() const { return v_.int16(0); }
  int topic_frame() const { return v_.byte(2); }
  int text_count() const { return v_.byte(3); }
  int input_row() const { return v_.int16(4); }
  int input_col() const { return v_.int16(6); }
  int menu_answer() const { return v_.byte(9); }
  int type_code() const { return v_.int16(10); }
  char clear_flag() const { return static_cast<char>(v_.byte(12)); }
  char frame_mode() const { return static_cast<char>(v_.byte(13)); }
  int frame_param() const { return v_.int16(14); }
  // Choices body: n = 1..9.
  JumpDescriptor choice(int n) const { return JumpDescriptor(v_.sub(16 + 6 * static_cast<std::size_t>(n - 1), 6)); }
  // Answer body.
  std::string answer_text() const { return v_.chars(16, answer_width); }
  JumpDescriptor on_right() const { return JumpDescriptor(v_.sub(56, 6)); }
  JumpDescriptor on_wrong() const { return JumpDescriptor(v_.sub(62, 6)); }

  void set_text_record(int n) { v_.set_int16(0, static_cast<std::int16_t>(n)); }
  void set_topic_frame(int n) { v_.set_byte(2, static_cast<std::uint8_t>(n)); }
  void set_text_count(int n) { v_.set_byte(3, static_cast<std::uint8_t>(n)); }
  void set_input_row(int n) { v_.set_int16(4, static_cast<std::int16_t>(n)); }
  void set_input_col(int n) { v_.set_int16(6, static_cast<std::int16_t>(n)); }
  void set_menu_answer(int n) { v_.set_byte(9, static_cast<std::uint8_t>(n)); }
  void set_type_code(int n) { v_.set_int16(10, static_cast<std::int16_t>(n)); }
  void set_clear_flag(char c) { v_.set_byte(12, static_cast<std::uint8_t>(c)); }
  void set_frame_mode(char c) { v_.set_byte(13, static_cast<std::uint8_t>(c)); }
  void set_frame_param(int n) { v_.set_int16(14, static_cast<std::int16_t>(n)); }
  void set_answer_text(std::string_view text) { v_.set_chars(16, answer_width, text); }

 private:
  platform::RecordView v_;
};

// A message record: one feedback line (a view of a text-file record).
class MessageRecord {
 public:
  static constexpr std::size_t text_width = 79;
  explicit MessageRecord(platform::RecordView v) : v_(v) {}
  int msg_row() const { return v_.int16(0); }
  int msg_col() const { return v_.int16(2); }
  int msg_colour() const { return v_.byte(4); }
  std::string msg_text() const { return v_.chars(6, text_width); }
  void set_msg_row(int n) { v_.set_int16(0, static_cast<std::int16_t>(n)); }
  void set_msg_col(int n) { v_.set_int16(2, static_cast<std::int16_t>(n)); }
  void set_msg_colour(int n) { v_.set_byte(4, static_cast<std::uint8_t>(n)); }
  void set_msg_text(std::string_view text) { v_.set_chars(6, text_width, text); }

 private:
  platform::RecordView v_;
};

// A hint record: the F8 line of one frame.
class HintRecord {
 public:
  static constexpr std::size_t text_width = 20;
  explicit HintRecord(platform::RecordView v) : v_(v) {}
  int hint_colour() const { return v_.byte(0); }
  int hint_row() const { return v_.byte(1); }
  int hint_col() const { return v_.byte(2); }
  std::string hint_text() const { return v_.chars(3, text_width); }
  void set_hint_colour(int n) { v_.set_byte(0, static_cast<std::uint8_t>(n)); }
  void set_hint_row(int n) { v_.set_byte(1, static_cast<std::uint8_t>(n)); }
  void set_hint_col(int n) { v_.set_byte(2, static_cast<std::uint8_t>(n)); }
  void set_hint_text(std::string_view text) { v_.set_chars(3, text_width, text); }

 private:
  platform::RecordView v_;
};

// The learner record, record 1 of NAME; bytes 34-127 are reserved and kept as they are.
class LearnerRecord {
 public:
  static constexpr std::size_t name_width = 30;
  explicit LearnerRecord(platform::RecordView v) : v_(v) {}
  int saved_frame() const { return v_.int16(0); }
  int display_mode() const { return v_.int16(2); }
  std::string learner_name() const { return v_.chars(4, name_width); }
  void set_saved_frame(int n) { v_.set_int16(0, static_cast<std::int16_t>(n)); }
  void set_display_mode(int n) { v_.set_int16(2, static_cast<std::int16_t>(n)); }
  // Left-justified, filled with blanks, cut to 30 characters.
  void set_learner_name(std::string_view name) { v_.set_chars(4, name_width, name); }

 private:
  platform::RecordView v_;
};

}  // namespace zeft::course_data
