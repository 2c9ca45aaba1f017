#include "platform/record_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>


namespace zeft::platform {

RecordView RecordView::sub(std::size_t offset, std::size_t width) const {
  if (offset >= bytes_.size()) return RecordView{};
  return RecordView(bytes_.subspan(offset, std::min(width, bytes_.size() - offset)));
}

std::uint8_t RecordView::byte(std::size_t offset) const {
  return offset < bytes_.size() ? bytes_[offset] : 0;
}

void RecordView::set_byte(std::size_t offset, std::uint8_t value) {
  if (offset < bytes_.size()) bytes_[offset] = value;
}

std::int16_t RecordView::int16(std::size_t offset) const {
  const auto value = static_cast<std::uint16_t>(byte(offset) | (byte(offset + 1) << 8));
  return static_cast<std::int16_t>(value);
}

void RecordView::set_int16(std::size_t offset, std::int16_t value) {
  const auto bits = static_cast<std::uint16_t>(value);
  set_byte(offset, static_cast<std::uint8_t>(bits & 0xFF));
  set_byte(offset + 1, static_cast<std::uint8_t>(bits >> 8));
}

std::string RecordView::chars(std::size_t offset, std::size_t width) const {
  std::string out(width, ' ');
  for (std::size_t i = 0; i < width && offset + i < bytes_.size(); ++i) {
    out[i] = static_cast<char>(bytes_[offset + i]);
  }
  return out;
}

void RecordView::set_chars(std::size_t offset, std::size_t width, std::string_view text, char fill) {
  for (std::size_t i = 0; i < width; ++i) {
    set_byte(offset + i, static_cast<std::uint8_t>(i < text.size() ? text[i] : fill));
  }
}

const char* describe(RecordStatus status) {
  switch (status) {
    case RecordStatus::ok: return "ok";
    case RecordStatus::missing: return "the file is missing";
    case RecordStatus::past_end: return "the record lies beyond the end of the file";
    case RecordStatus::io_error: return "the file could not be read or written";
  }
  return "unknown";
}

RecordFile::RecordFile(std::filesystem::path path, std::size_t record_length)
    : path_(std::move(path)), buffer_(record_length, 0) {}

bool RecordFile::exists() const {
  std::error_code ec;
  return std::filesystem::is_regular_file(path_, ec);
}

long RecordFile::record_count() const {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path_, ec);
  if (ec || buffer_.empty()) return 0;
  return static_cast<long>(size / buffer_.size());
}

RecordStatus RecordFile::read(long n) {
  const std::size_t length = buffer_.size();
  if (!exists()) {
    error_ = path_.string() + ": " + describe(RecordStatus::missing);
    return RecordStatus::missing;
  }
  if (n < 1 || n > record_count()) {
    error_ = path_.string() + ": record " + std::to_string(n) + ": " + describe(RecordStatus::past_end);
    return RecordStatus::past_end;
  }
  std::ifstream in(path_, std::ios::binary);
  std::vector<std::uint8_t> record(length);
  if (in) {
    in.seekg(static_cast<std::streamoff>((n - 1) * static_cast<long>(length)));
    in.read(reinterpret_cast<char*>(record.data()), static_cast<std::streamsize>(length));
  }
  if (!in || in.gcount() != static_cast<std::streamsize>(length)) {
    error_ = path_.string() + ": " + std::strerror(errno);
    return RecordStatus::io_error;
  }
  std::copy(record.begin(), record.end(), buffer_.begin());
  return RecordStatus::ok;
}

RecordStatus RecordFile::write(long n, ReplaceFile replace) {
  if (n < 1) {
    error_ = path_.string() + ": record " + std::to_string(n) + " does not exist";
    return RecordStatus::past_end;
  }
  // Read-modify-replace: every byte outside the record stays as the disk has it now.
  std::string content;
  if (exists()) {
    std::ifstream in(path_, std::ios::binary);
    if (!in) {
      error_ = path_.string() + ": " + std::strerror(errno);
      return RecordStatus::io_error;
    }
    content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
      error_ = path_.string() + ": " + std::strerror(errno);
      return RecordStatus::io_error;
    }
  }
  const std::size_t offset = static_cast<std::size_t>(n - 1) * buffer_.size();
  if (content.size() < offset + buffer_.size()) content.resize(offset + buffer_.size(), '\0');
  std::copy(buffer_.begin(), buffer_.end(), content.begin() + static_cast<std::ptrdiff_t>(offset));
  const auto result = replace(path_, content, DurableStep::none);
  if (!result.ok) {
    error_ = result.error;
    return RecordStatus::io_error;
  }
  return RecordStatus::ok;
}

}  // namespace zeft::platform
