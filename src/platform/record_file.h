// Files of fixed-length records with typed views on a record buffer, as the course data files and
// the learner file are. Records are numbered from 1; record n occupies bytes (n-1)*L to n*L-1.
// Integers are 16-bit two's complement, low byte first.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/durable_file.h"
#include "platform/plain_file.h"

namespace zeft::platform {

// A typed view of a record's bytes. Reads outside the view give 0 (and blanks for characters), a
// write outside it is dropped: record views never touch memory beyond their record.
class RecordView {
 public:
  RecordView() = default;
  explicit RecordView(std::span<std::uint8_t> bytes) : bytes_(bytes) {}

  std::size_t size() const { return bytes_.size(); }
  std::span<std::uint8_t> bytes() const { return bytes_; }
  RecordView sub(std::size_t offset, std::size_t width) const;

  std::uint8_t byte(std::size_t offset) const;
  void set_byte(std::size_t offset, std::uint8_t value);
  std::int16_t int16(std::size_t offset) const;
  void set_int16(std::size_t offset, std::int16_t value);
  // A fixed character field; set_chars cuts `text` to `width` and fills it up with `fill`.
  std::string chars(std::size_t offset, std::size_t width) const;
  void set_chars(std::size_t offset, std::size_t width, std::string_view text, char fill = ' ');

 private:
  std::span<std::uint8_t> bytes_;
};

enum class RecordStatus {
  ok,
  missing,   // the file does not exist
  past_end,  // the record lies (wholly or partly) beyond the end of the file
  io_error,  // the file could not be read or written
  // A file that must be a plain file of its own (RecordFile::OwnFile) is not:
  symbolic_link,  // its name is a symbolic link
  hard_link,      // the file has other names as well
  too_large,      // far larger than any file of its kind
};

const char* describe(RecordStatus status);

// How a record file examines and reads its file: read_plain_file (plain_file.h), which the
// operating-system library provides, or a test's own.
using ReadFile = PlainFileRead (*)(const std::filesystem::path& path, const PlainFileRules& rules,
                                   std::uintmax_t offset, std::size_t length);

// How a write puts the file's new content in place: replace_file_durably (durable_file.h), which
// the operating-system library provides, or a test's own.
using ReplaceFile = DurableResult (*)(const std::filesystem::path& path, std::string_view content, DurableStep fail_at);

// One file of records with its one buffer, as a file opened by number on the PC. Reads go to the
// disk every time, so a record re-read sees what another program wrote, unless the file is held
// in memory (hold: a course data file, which nothing changes during a run). A write replaces the file
// atomically (temporary file, flushed to disk, renamed over it), keeping every other byte of the
// file as it was on disk, so a crash never leaves a torn record.
//
// A folder, FIFO or device in a file's place is never opened (it cannot hang a read): it reads as
// missing, and a write never replaces it.
class RecordFile {
 public:
  // A file the course rewrites (the learner file) must be a plain file of its own: a symbolic
  // link would make the course read and copy another file, a second name would keep the old
  // content under it, and a file far larger than its records is not one of them. Such a file is
  // neither read nor written.
  struct OwnFile {
    std::uintmax_t size_limit;  // bytes
  };
  // A file the course only reads (a course data file) is read wherever it lies, a link to an
  // installed copy included; one larger than its limit is never read, since it would be read whole.
  struct SharedFile {
    std::uintmax_t size_limit;  // bytes
  };

  RecordFile() = default;
  // A file of any size, read wherever it lies.
  RecordFile(std::filesystem::path path, std::size_t record_length, ReadFile reader);
  RecordFile(std::filesystem::path path, std::size_t record_length, ReadFile reader, SharedFile shared);
  RecordFile(std::filesystem::path path, std::size_t record_length, ReadFile reader, OwnFile own);

  const std::filesystem::path& path() const { return path_; }
  std::size_t record_length() const { return buffer_.size(); }
  // There is a plain file to read (for an own file: one that may be read at all).
  bool exists() const;
  // Whole records in the file now (0 when it is missing).
  long record_count() const;

  // Reads the whole file once; from then on exists, record_count and read answer from that copy
  // and never touch the disk. On any status but ok nothing is held. A write puts its new content
  // into the copy as well.
  RecordStatus hold();
  bool held() const { return held_ != nullptr; }

  // Record n into the buffer. On any status but ok the buffer is left as it was.
  RecordStatus read(long n);
  // The buffer as record n, the whole file put in place by `replace`; a file shorter than that is
  // extended with zero bytes.
  RecordStatus write(long n, ReplaceFile replace);

  RecordView view() { return RecordView(buffer_); }
  std::span<std::uint8_t> buffer() { return buffer_; }
  std::span<const std::uint8_t> buffer() const { return buffer_; }
  // The text of the last failure, for messages.
  const std::string& error() const { return error_; }

 private:
  PlainFileRules rules() const;
  PlainFileRead look(std::uintmax_t offset, std::size_t length) const;
  // The status of what was found, with its message kept.
  RecordStatus settle(const PlainFileRead& found);

  std::filesystem::path path_;
  std::vector<std::uint8_t> buffer_;
  std::string error_;
  ReadFile read_ = nullptr;
  std::optional<OwnFile> own_;
  std::optional<std::uintmax_t> size_limit_;
  // The whole file, once held; shared by copies of this file, which never change it in place.
  std::shared_ptr<const std::string> held_;
};

}  // namespace zeft::platform
