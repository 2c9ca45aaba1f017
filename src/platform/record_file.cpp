/*
 * Reads and writes records of one fixed length, numbered from 1, through a reader function given
 * at construction. One record at a time sits in buffer_: read() fills it, and write() splices it
 * into the whole file's content, which goes to the given replace function. After hold() the full
 * content stays in memory, and reads, counts and existence checks use it instead of the disk.
 * Views reach the fields inside a record; past the end they read a default and drop what is
 * written.
 */
#include "platform/record_file.h"

#include <algorithm>

namespace zeft::platform {

RecordView RecordView::sub(std::size_t offset, std::size_t width) const {
  // Also keeps the subtraction below from wrapping. In a view of 10 bytes, sub(8, 5) gives the
  // last 2 and sub(10, 1) an empty view.
  if (offset >= bytes_.size()) return RecordView{};
  return RecordView(bytes_.subspan(offset, std::min(width, bytes_.size() - offset)));
}

std::uint8_t RecordView::byte(std::size_t offset) const { return offset < bytes_.size() ? bytes_[offset] : 0; }

void RecordView::set_byte(std::size_t offset, std::uint8_t value) {
  if (offset < bytes_.size()) bytes_[offset] = value;
}

std::int16_t RecordView::int16(std::size_t offset) const {
  // Low byte first: 0x34 0x12 reads as 0x1234, and 0xFE 0xFF as -2. A high byte past the end
  // counts as 0.
  const auto value = static_cast<std::uint16_t>(byte(offset) | (byte(offset + 1) << 8));
  return static_cast<std::int16_t>(value);
}

void RecordView::set_int16(std::size_t offset, std::int16_t value) {
  const auto bits = static_cast<std::uint16_t>(value);
  set_byte(offset, static_cast<std::uint8_t>(bits & 0xFF));
  set_byte(offset + 1, static_cast<std::uint8_t>(bits >> 8));
}

std::string RecordView::chars(std::size_t offset, std::size_t width) const {
  // The result is always `width` long; what lies past the end of the view stays a space.
  std::string out(width, ' ');
  for (std::size_t i = 0; i < width && offset + i < bytes_.size(); ++i) {
    out[i] = static_cast<char>(bytes_[offset + i]);
  }
  return out;
}

void RecordView::set_chars(std::size_t offset, std::size_t width, std::string_view text, char fill) {
  for (std::size_t i = 0; i < width; ++i) {
    // Text longer than the field is cut, shorter text is filled up: "AB" in a width of 4 with fill
    // '.' is stored as "AB..".
    set_byte(offset + i, static_cast<std::uint8_t>(i < text.size() ? text[i] : fill));
  }
}

const char* describe(RecordStatus status) {
  switch (status) {
    case RecordStatus::ok:
      return "ok";
    case RecordStatus::missing:
      return "the file is missing";
    case RecordStatus::past_end:
      return "the record lies beyond the end of the file";
    case RecordStatus::io_error:
      return "the file could not be read or written";
    case RecordStatus::symbolic_link:
      return "the name is a symbolic link";
    case RecordStatus::hard_link:
      return "the file has other names as well";
    case RecordStatus::too_large:
      return "the file is too large to be one of its kind";
  }
  return "unknown";
}

RecordFile::RecordFile(std::filesystem::path path, std::size_t record_length, ReadFile reader)
    : path_(std::move(path)), buffer_(record_length, 0), read_(reader) {}

RecordFile::RecordFile(std::filesystem::path path, std::size_t record_length, ReadFile reader, SharedFile shared)
    : path_(std::move(path)), buffer_(record_length, 0), read_(reader), size_limit_(shared.size_limit) {}

RecordFile::RecordFile(std::filesystem::path path, std::size_t record_length, ReadFile reader, OwnFile own)
    : path_(std::move(path)), buffer_(record_length, 0), read_(reader), own_(own), size_limit_(own.size_limit) {}

PlainFileRules RecordFile::rules() const {
  PlainFileRules rules;
  if (own_) {
    rules.follow_link = false;
    rules.single_name = true;
  }
  rules.size_limit = size_limit_;
  return rules;
}

// Turns the reader's verdict into a record status and leaves the matching sentence in error_; on
// ok, error_ keeps its earlier text.
RecordStatus RecordFile::settle(const PlainFileRead& found) {
  switch (found.status) {
    case PlainFileStatus::ok:
      return RecordStatus::ok;
    // A folder, FIFO or device in the file's place holds no records; a write refuses to replace it.
    case PlainFileStatus::missing:
    case PlainFileStatus::not_plain:
      error_ = path_.string() + ": " + describe(RecordStatus::missing);
      return RecordStatus::missing;
    case PlainFileStatus::symbolic_link:
      error_ = path_.string() + ": " + describe(RecordStatus::symbolic_link);
      return RecordStatus::symbolic_link;
    case PlainFileStatus::hard_link:
      error_ = path_.string() + ": " + describe(RecordStatus::hard_link);
      return RecordStatus::hard_link;
    case PlainFileStatus::too_large:
      error_ = path_.string() + ": " + describe(RecordStatus::too_large);
      return RecordStatus::too_large;
    case PlainFileStatus::io_error:
      break;
  }
  error_ = found.error;
  return RecordStatus::io_error;
}

PlainFileRead RecordFile::look(std::uintmax_t offset, std::size_t length) const {
  // A record file made without a file to read (a placeholder) has nothing in it.
  if (read_ == nullptr) return PlainFileRead{PlainFileStatus::missing, 0, {}, {}};
  return read_(path_, rules(), offset, length);
}

bool RecordFile::exists() const { return held_ || look(0, 0).status == PlainFileStatus::ok; }

long RecordFile::record_count() const {
  // Guards the divisions below. They round down, so a cut-off last record is not counted: 25 bytes
  // in records of 10 make 2.
  if (buffer_.empty()) return 0;
  if (held_) return static_cast<long>(held_->size() / buffer_.size());
  const PlainFileRead found = look(0, 0);
  if (found.status != PlainFileStatus::ok) return 0;
  return static_cast<long>(found.size / buffer_.size());
}

RecordStatus RecordFile::hold() {
  // Dropped first, so that after a failed hold the reads go to the disk and not to old content.
  held_.reset();
  const PlainFileRead found = look(0, whole_rest);
  if (const RecordStatus status = settle(found); status != RecordStatus::ok) return status;
  held_ = std::make_shared<const std::string>(found.bytes);
  return RecordStatus::ok;
}

RecordStatus RecordFile::read(long n) {
  const std::size_t length = buffer_.size();
  const std::uintmax_t offset = n < 1 ? 0 : static_cast<std::uintmax_t>(n - 1) * length;
  std::string_view bytes;
  // Declared out here because `bytes` points into it until the copy at the end.
  PlainFileRead found;
  if (held_) {
    if (n >= 1 && offset < held_->size())
      bytes = std::string_view(*held_).substr(static_cast<std::size_t>(offset), length);
  } else {
    // A number below 1 still asks the reader, for no bytes, so that a missing file is reported as
    // missing and not as past the end.
    found = look(offset, n < 1 ? 0 : length);
    if (const RecordStatus status = settle(found); status != RecordStatus::ok) return status;
    bytes = found.bytes;
  }
  // A record only partly there counts as past the end, and buffer_ keeps what it had.
  if (n < 1 || bytes.size() < length) {
    error_ = path_.string() + ": record " + std::to_string(n) + ": " + describe(RecordStatus::past_end);
    return RecordStatus::past_end;
  }
  std::copy(bytes.begin(), bytes.end(), buffer_.begin());
  return RecordStatus::ok;
}

RecordStatus RecordFile::write(long n, ReplaceFile replace) {
  if (n < 1) {
    error_ = path_.string() + ": record " + std::to_string(n) + " does not exist";
    return RecordStatus::past_end;
  }
  // Read-modify-replace: every byte outside the record stays as the disk has it now.
  const PlainFileRead found = look(0, whole_rest);
  std::string content;
  switch (found.status) {
    case PlainFileStatus::ok:
      content = found.bytes;
      break;
    // Starts from empty content, so the write makes the file.
    case PlainFileStatus::missing:
      break;
    case PlainFileStatus::not_plain:
      error_ = path_.string() + ": not a regular file";
      return RecordStatus::io_error;
    default:
      return settle(found);
  }
  const std::size_t offset = static_cast<std::size_t>(n - 1) * buffer_.size();
  // Grows the file when needed, with zeros in any gap: writing record 4 of length 10 into a file
  // of 10 bytes makes 40, of which bytes 10 to 29 are zero.
  if (content.size() < offset + buffer_.size()) content.resize(offset + buffer_.size(), '\0');
  std::copy(buffer_.begin(), buffer_.end(), content.begin() + static_cast<std::ptrdiff_t>(offset));
  const auto result = replace(path_, content, DurableStep::none);
  if (!result.ok) {
    error_ = result.error;
    return RecordStatus::io_error;
  }
  // Only after the replacement succeeded, so the held content never runs ahead of the disk. A new
  // string is made instead of changing the old one, which other owners of the pointer would go on
  // reading.
  if (held_) held_ = std::make_shared<const std::string>(std::move(content));
  return RecordStatus::ok;
}

}  // namespace zeft::platform
