/*
 * Turns a list of practice frames into the bytes of a practice file and back. Integers go low byte
 * first, and each disk setup and goal is an opaque block with its length in front, made and read
 * by the stored-forms functions. Both decoders share decode_frames, which reads the input once
 * from front to back and stops at the first refusal. The rising frame numbers it insists on are
 * what lets find_practice_frame search by halving.
 */
#include "course_data/practice_file.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace zeft::course_data {

// The DOS machine's disks, files and goals, in their stored forms.
using namespace zeft::dos;

namespace {

constexpr unsigned own_disks_bit = 1;
constexpr unsigned fresh_bit = 2;
// Bounds the count as well as each number: frame numbers rise from 1, so there cannot be more
// frames than the highest number.
constexpr std::size_t max_frames = 32767;

// Appends the low `bytes` bytes of v, lowest first: put(out, 300, 2) adds 0x2C, then 0x01. Higher
// bits are dropped, so the value must fit.
void put(std::string& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

class Reader {
 public:
  explicit Reader(std::string_view in) : in_(in) {}
  bool take(int bytes, std::uint32_t& v) {
    // Compares with what is left instead of adding to pos_, so a huge length cannot overflow. On
    // failure pos_ stays put.
    if (in_.size() - pos_ < static_cast<std::size_t>(bytes)) return false;
    v = 0;
    for (int i = 0; i < bytes; ++i)
      v |= static_cast<std::uint32_t>(static_cast<unsigned char>(in_[pos_ + i])) << (8 * i);
    pos_ += static_cast<std::size_t>(bytes);
    return true;
  }
  // The result is a view into the input, not a copy; it lasts only as long as the caller's bytes.
  bool take_bytes(std::size_t n, std::string_view& out) {
    if (in_.size() - pos_ < n) return false;
    out = in_.substr(pos_, n);
    pos_ += n;
    return true;
  }
  bool at_end() const { return pos_ == in_.size(); }
  std::size_t offset() const { return pos_; }

 private:
  std::string_view in_;
  std::size_t pos_ = 0;
};

}  // namespace

// Frames are written in the order given, not sorted: the caller must pass them in rising number,
// or decode_frames refuses the result.
std::string encode_practice_file(const std::vector<PracticeFrame>& frames) {
  std::string out;
  put(out, stored_form_version, 1);
  put(out, static_cast<std::uint32_t>(frames.size()), 2);
  for (const PracticeFrame& f : frames) {
    put(out, static_cast<std::uint32_t>(f.frame), 2);
    put(out, (f.disks ? own_disks_bit : 0) | (f.disks && f.fresh_disks ? fresh_bit : 0), 1);
    if (f.disks) {
      const std::string setup = encode_setup(*f.disks);
      put(out, static_cast<std::uint32_t>(setup.size()), 4);
      out += setup;
    }
    const std::string goal = encode_goal(f.goal);
    put(out, static_cast<std::uint32_t>(goal.size()), 2);
    out += goal;
  }
  return out;
}

namespace {

// The frames of the file; with `only`, the layout of every frame is checked but only that frame's
// disks and goal are decoded (a part program needs one frame's, and a course's disks decoded
// whole would take megabytes).
Decoded<std::vector<PracticeFrame>> decode_frames(std::string_view bytes, std::optional<int> only) {
  Reader in(bytes);
  // A field that is cut short is reported at its start, a bad value just after it: an unknown
  // version gives "at byte 1".
  auto refuse = [&in](const std::string& why) {
    return Decoded<std::vector<PracticeFrame>>{std::nullopt, why + " (at byte " + std::to_string(in.offset()) + ")"};
  };
  std::uint32_t version = 0;
  std::uint32_t count = 0;
  if (!in.take(1, version)) return refuse("the file is empty");
  if (version != stored_form_version) return refuse("version " + std::to_string(version) + " is not known");
  if (!in.take(2, count) || count > max_frames) return refuse("the frame count is missing or too large");
  std::vector<PracticeFrame> frames;
  int last = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    PracticeFrame f;
    std::uint32_t number = 0;
    std::uint32_t flags = 0;
    if (!in.take(2, number) || number < 1 || number > max_frames)
      return refuse("a frame number is missing or out of range");
    if (static_cast<int>(number) <= last) return refuse("frame numbers must rise");
    last = static_cast<int>(number);
    f.frame = static_cast<int>(number);
    const bool wanted = !only || *only == f.frame;
    if (!in.take(1, flags)) return refuse("the flags of frame " + std::to_string(number) + " are missing");
    // Leaves 0, 1 and 3 as the valid flag bytes.
    if ((flags & ~(own_disks_bit | fresh_bit)) != 0 || flags == fresh_bit)
      return refuse("frame " + std::to_string(number) + " has unknown flags");
    std::uint32_t length = 0;
    std::string_view part;
    if ((flags & own_disks_bit) != 0) {
      if (!in.take(4, length) || !in.take_bytes(length, part))
        return refuse("the disks of frame " + std::to_string(number) + " are cut short");
      if (wanted) {
        Decoded<DiskSetup> setup = decode_setup(part);
        if (!setup.value) return refuse("the disks of frame " + std::to_string(number) + ": " + setup.error);
        f.disks = std::move(*setup.value);
        f.fresh_disks = (flags & fresh_bit) != 0;
      }
    }
    if (!in.take(2, length) || !in.take_bytes(length, part))
      return refuse("the goal of frame " + std::to_string(number) + " is cut short");
    // Skipped only after its blocks were stepped over, so the next frame is read from the right
    // place.
    if (!wanted) continue;
    Decoded<Goal> goal = decode_goal(part);
    if (!goal.value) return refuse("the goal of frame " + std::to_string(number) + ": " + goal.error);
    f.goal = std::move(*goal.value);
    frames.push_back(std::move(f));
  }
  if (!in.at_end()) return refuse("bytes follow the last frame");
  return {std::move(frames), {}};
}

}  // namespace

Decoded<std::vector<PracticeFrame>> decode_practice_file(std::string_view bytes) {
  return decode_frames(bytes, std::nullopt);
}

// A frame the file does not list is no error: the result then holds an empty vector.
Decoded<std::vector<PracticeFrame>> decode_practice_frame(std::string_view bytes, int frame) {
  return decode_frames(bytes, frame);
}

// With frames 3, 7 and 12, a search for 5 lands on 7, which differs, so the result is nullptr. The
// pointer leads into `frames` and must not outlive it.
const PracticeFrame* find_practice_frame(const std::vector<PracticeFrame>& frames, int frame) {
  const auto it =
      std::lower_bound(frames.begin(), frames.end(), frame, [](const PracticeFrame& f, int n) { return f.frame < n; });
  return it != frames.end() && it->frame == frame ? &*it : nullptr;
}

}  // namespace zeft::course_data
