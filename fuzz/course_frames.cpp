// Course data decides what every frame loads, draws and where it leads. Whatever the six files and
// NAME hold (too short, records cut in half, numbers that point anywhere), a part program on the
// headless machine either runs on or stops with a course error: it never reads out of bounds,
// never throws anything else, and never hangs (the key script runs out).
#include <array>
#include <string>

#include "byte_reader.h"
#include "course_data/course_records.h"
#include "engine/engine.h"
#include "engine/frame_loop.h"
#include "harnesses.h"
#include "part1/part1_program.h"
#include "part2/part2_program.h"
#include "platform/headless/headless_machine.h"
#include "scratch_folder.h"

namespace zeft::fuzz {

namespace {

// The keys a byte above 0xE0 stands for; the bytes below are ordinary keys with their own code.
const std::array<platform::KeyCode, 16> special_keys = {
    platform::keys::f1,  platform::keys::f2,         platform::keys::f3,    platform::keys::f4,
    platform::keys::f5,  platform::keys::f6,         platform::keys::f7,    platform::keys::f8,
    platform::keys::f9,  platform::keys::left,       platform::keys::right, platform::keys::ins,
    platform::keys::del, platform::keys::ctrl_prtsc, platform::keys::up,    platform::keys::down,
};

platform::KeyScript keys_of(const std::string& bytes) {
  platform::KeyScript script;
  for (const char c : bytes) {
    const auto b = static_cast<std::uint8_t>(c);
    platform::ScriptItem item;
    if (b == 0xFF) {
      item.kind = platform::ScriptItem::Kind::wait;  // let a counted pause run out
    } else if (b >= 0xE0) {
      item.key = special_keys[(b - 0xE0) % special_keys.size()];
    } else {
      item.key = platform::ordinary_key(c);
    }
    script.items.push_back(item);
  }
  return script;
}

}  // namespace

// Input: one flag byte (bit 0 part 2, bit 1 a monochrome adapter), then seven files in the order
// of `files`, each as a 16-bit length (0xFFFF: the file is missing) and its bytes; the rest are keys.
void fuzz_course_frames(Input data) {
  static constexpr std::array<const char*, 7> files = {
      "PC2DR1", "PC2SCN1", "PC2REF1", "PC2DR2", "PC2SCN2", "PC2REF2", course_data::learner_file_name};
  ByteReader in(data);
  const std::uint8_t flags = in.u8();
  const auto folder = scratch_folder() / "course";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  for (const char* name : files) {
    const std::uint16_t length = in.u16();
    if (length == 0xFFFF) continue;
    put_file(folder / name, in.bytes(length));
  }

  platform::HeadlessMachine machine(folder, (flags & 2) != 0);
  machine.keyboard().type(keys_of(in.rest()));
  part1::Part1Program part1;
  part2::Part2Program part2;
  engine::PartProgram& program = (flags & 1) ? static_cast<engine::PartProgram&>(part2) : part1;
  engine::Engine e(machine.machine(), program.part);
  try {
    program.start_up(e);
    engine::frame_loop(e, program);
  } catch (const engine::CourseError&) {
    // Bad data named in one sentence: the promised way out.
  } catch (const platform::ScriptEnded&) {
  } catch (const platform::EndRequest&) {
  } catch (const platform::ProgramReplaced&) {
  } catch (const std::exception& error) {
    broken(std::string("course data made the engine throw: ") + error.what());
  }
}

}  // namespace zeft::fuzz
