// ZEFT-1 as built for the reliability tests only, with one hidden hook: ZEFT_TEST_CRASH_KEY=<c>
// makes the program crash with a real segmentation fault right after it has taken the key c, while
// it holds the terminal (with ZEFT_TEST_CRASH_BY=abort, by abort() instead: a SIGABRT that the
// program sends itself). The course programs themselves carry no such hook.
#include <sys/mman.h>

#include <cstdio>
#include <cstdlib>

#include <string_view>

#include "engine/run_part.h"
#include "part1/part1_program.h"
#include "platform/open_frontend.h"
#include "platform/posix/ending_signals.h"
#include "platform/posix/folder_hold.h"

namespace {

char crash_key = 0;
bool crash_by_abort = false;

// A store into a page that may not be touched: a real fault, which no sanitizer takes for one of
// its own findings (as it would a store through a null pointer).
[[noreturn]] void crash() {
  if (crash_by_abort) std::abort();
  void* page = ::mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  *static_cast<volatile int*>(page) = 1;
  std::abort();  // not reached
}

// Part 1 as it is, but for the crash after the key.
class CrashingPart1 final : public zeft::part1::Part1Program {
 public:
  void dispatch(zeft::engine::Engine& e) override {
    Part1Program::dispatch(e);
    if (crash_key != 0 && e.key.size() == 1 && e.key[0] == crash_key) {
      crash();
    }
  }
};

}  // namespace

int main() {
  if (const char* key = std::getenv("ZEFT_TEST_CRASH_KEY")) crash_key = key[0];
  if (const char* by = std::getenv("ZEFT_TEST_CRASH_BY")) crash_by_abort = std::string_view(by) == "abort";
  if (zeft::platform::hold_folder(".") == zeft::platform::FolderHold::in_use) {
    std::fprintf(stderr, "%s\n", zeft::platform::folder_in_use_sentence);
    return zeft::engine::exit_course_error;
  }
  int code = 0;
  try {
    const auto frontend = zeft::platform::open_frontend(".");
    CrashingPart1 program;
    code = zeft::engine::run_part(*frontend, program);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return zeft::engine::exit_no_frontend;
  }
  zeft::platform::end_by_kept_signal();
  return code;
}
