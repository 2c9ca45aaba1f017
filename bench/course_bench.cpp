// In-process figures: `zeft-course build` of the whole course, and the headless walk of the whole
// course (every frame of both data sets loaded, drawn and answered once, with F9 giving the
// expected answer), in milliseconds.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "course_commands.h"
#include "course_data/course_records.h"
#include "engine/data_sets.h"
#include "engine/engine.h"
#include "engine/rendering.h"
#include "part1/part1_program.h"
#include "part2/part2_program.h"
#include "platform/headless/headless_machine.h"

namespace {

const std::filesystem::path course_sources = ZEFT_COURSE_SOURCES;

std::filesystem::path scratch(const std::string& name) {
  auto folder = std::filesystem::temp_directory_path() / ("zeft-bench-" + std::to_string(::getpid()) + "-" + name);
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

bool build_course(const std::filesystem::path& output) {
  std::ostringstream out, err;
  for (const char* part : {"part1", "part2"}) {
    zeft::course::BuildOptions options{course_sources / part, output};
    if (zeft::course::run_build(options, out, err) != zeft::course::exit_ok) return false;
  }
  return true;
}

void BM_CourseBuild(benchmark::State& state) {
  const auto folder = scratch("build");
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark's loop
    std::filesystem::remove_all(folder);
    if (!build_course(folder)) state.SkipWithError("the course does not build");
  }
  state.SetLabel("both data sets, from " + course_sources.string());
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_CourseBuild)->Unit(benchmark::kMillisecond);

// Every frame of one data set: load_frame, then its part's dispatch with F9 waiting.
long walk_data_set(const std::filesystem::path& folder, zeft::engine::Part part) {
  using namespace zeft;
  long frames = 0;
  platform::HeadlessMachine machine(folder);
  engine::Engine e(machine.machine(), part);
  e.data_set = part == engine::Part::one ? 1 : 0;  // open_data_set toggles to the part's own set
  engine::open_data_set(e);
  e.display_mode = 0;
  engine::screen_setup(e);
  part1::Part1Program part1;
  part2::Part2Program part2;
  engine::PartProgram& program = part == engine::Part::one ? static_cast<engine::PartProgram&>(part1) : part2;
  const long records = e.frame_file.record_count();
  for (long n = 1; n <= records; ++n) {
    e.frame_file.read(n);
    if (e.frame().text_count() == 0) continue;  // no frame at this number
    e.next_frame = static_cast<int>(n);
    e.current_frame = static_cast<int>(n);
    machine.keyboard().type("<F9><wait><F9><wait><Enter>");
    try {
      engine::load_frame(e);
      program.dispatch(e);
    } catch (const platform::ScriptEnded&) {
    } catch (const platform::ProgramReplaced&) {
    } catch (const engine::CourseError&) {
    }
    while (!machine.keyboard().script_done()) machine.keyboard().wait_key();
    ++frames;
  }
  return frames;
}

void BM_HeadlessWalk(benchmark::State& state) {
  const auto folder = scratch("walk");
  if (!build_course(folder)) {
    state.SkipWithError("the course does not build");
    return;
  }
  long frames = 0;
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark's loop
    frames = walk_data_set(folder, zeft::engine::Part::one) + walk_data_set(folder, zeft::engine::Part::two);
  }
  state.counters["frames"] = static_cast<double>(frames);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_HeadlessWalk)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
