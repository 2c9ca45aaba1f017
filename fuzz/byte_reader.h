// Takes a fuzz input apart front to back: numbers and runs of bytes, with whatever is left at the
// end. Reads past the end give zeros and empty runs, so every input means something.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>

namespace zeft::fuzz {

class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> data) : data_(data) {}

  std::uint8_t u8() { return at_end() ? 0 : data_[pos_++]; }
  std::uint16_t u16() {
    const auto low = u8();
    return static_cast<std::uint16_t>(low | (u8() << 8));
  }
  std::string bytes(std::size_t count) {
    count = std::min(count, data_.size() - pos_);
    std::string out(reinterpret_cast<const char*>(data_.data() + pos_), count);
    pos_ += count;
    return out;
  }
  std::string rest() { return bytes(data_.size() - pos_); }
  bool at_end() const { return pos_ >= data_.size(); }

 private:
  std::span<const std::uint8_t> data_;
  std::size_t pos_ = 0;
};

}  // namespace zeft::fuzz
