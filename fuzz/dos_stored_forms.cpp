// A practice frame's stored disks and goal read from any bytes: what is accepted is a setup or a
// goal that stores back to exactly the same bytes, and a machine runs on the disks it describes.
#include "byte_reader.h"
#include "course_data/practice_file.h"
#include "course_data/stored_forms.h"
#include "dos/machine.h"
#include "harnesses.h"

namespace zeft::fuzz {
namespace {

class StillClock : public dos::DosClock {
 public:
  platform::DateTime now() const override { return {}; }
  bool set_time(std::string_view) override { return false; }
  bool set_date(std::string_view) override { return false; }
  std::string weekday_name(const platform::DateTime&) const override { return "Tue"; }
};

}  // namespace

// Input: bit 1 of the first byte picks a whole practice file, else bit 0 a goal instead of a disk
// setup; the rest is the stored form.
void fuzz_dos_stored_forms(Input data) {
  ByteReader in(data);
  const unsigned pick = in.u8();
  const bool goal = (pick & 1) != 0;
  const std::string bytes = in.rest();
  if ((pick & 2) != 0) {
    const auto decoded = course_data::decode_practice_file(bytes);
    if (decoded.value && course_data::encode_practice_file(*decoded.value) != bytes)
      broken("a practice file that stores back otherwise");
    if (!decoded.value && decoded.error.empty()) broken("a practice file refused without a reason");
    return;
  }
  if (goal) {
    const auto decoded = course_data::decode_goal(bytes);
    if (decoded.value && course_data::encode_goal(*decoded.value) != bytes) broken("a goal that stores back otherwise");
    if (!decoded.value && decoded.error.empty()) broken("a goal refused without a reason");
    return;
  }
  const auto decoded = course_data::decode_setup(bytes);
  if (!decoded.value) {
    if (decoded.error.empty()) broken("a setup refused without a reason");
    return;
  }
  if (course_data::encode_setup(*decoded.value) != bytes) broken("a setup that stores back otherwise");
  StillClock clock;
  dos::Machine m(clock, *decoded.value);
  m.start();
  m.enter_line("dir");
  m.enter_line("dir b:");
}

}  // namespace zeft::fuzz
