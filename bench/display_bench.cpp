// In-process figures of the terminal output: the CPU time draw_frame takes for a frame change and
// for one typed letter, beside the time to write the same bytes to a pseudo-terminal whose other
// end is read at once (the least any program pays for showing them).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

#include "platform/code_page.h"
#include "platform/terminal/terminal_output.h"
#include "platform/terminal/terminfo_probe.h"

namespace {

using namespace zeft::platform;

// xterm's sequences from the terminfo database, 16 colours, UTF-8.
TerminalCaps xterm_caps() {
  TerminalCaps caps = probe_terminfo("xterm-256color", STDERR_FILENO).value().caps;
  caps.depth = ColourDepth::sixteen;
  for (std::size_t b = 0; b < 256; ++b) {
    caps.glyphs[b].text.clear();
    append_utf8(caps.glyphs[b].text, cp866_glyphs[b]);
  }
  return caps;
}

// A course frame: a title, a dozen lines of text in two colours, a status line.
TextScreen frame_screen(int variant) {
  TextScreen screen;
  screen.select_text_mode();
  screen.set_colours(7, 1);
  screen.clear();
  screen.set_colours(14, 1);
  screen.locate(2, 20);
  screen.print(to_cp866(variant == 0 ? "Команды работы с файлами" : "Каталоги и пути к файлам"));
  for (int row = 5; row < 18; ++row) {
    screen.set_colours(row % 3 == 0 ? 15 : 7, 1);
    screen.locate(row, 5);
    screen.print(to_cp866(variant == 0 ? "Команда COPY копирует файлы из одного места в другое."
                                       : "Путь к файлу начинается с имени диска и каталога."));
  }
  screen.set_colours(0, 7);
  screen.locate(25, 1);
  screen.print(to_cp866("Нажмите любую клавишу...                                                        "));
  return screen;
}

void BM_FrameChange(benchmark::State& state) {
  const TerminalCaps caps = xterm_caps();
  const TextScreen a = frame_screen(0);
  const TextScreen b = frame_screen(1);
  const ShownFrame shown = draw_frame(nullptr, a, {25, 80}, caps).shown;
  std::size_t bytes = 0;
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark's loop
    const Frame frame = draw_frame(&shown, b, {25, 80}, caps);
    bytes = frame.bytes.size();
    benchmark::DoNotOptimize(frame.bytes.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_FrameChange)->Unit(benchmark::kMicrosecond);

void BM_TypedLetter(benchmark::State& state) {
  const TerminalCaps caps = xterm_caps();
  TextScreen screen = frame_screen(0);
  screen.set_colours(15, 1);
  screen.locate(20, 10);
  const ShownFrame shown = draw_frame(nullptr, screen, {25, 80}, caps).shown;
  screen.print("a");
  std::size_t bytes = 0;
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark's loop
    const Frame frame = draw_frame(&shown, screen, {25, 80}, caps);
    bytes = frame.bytes.size();
    benchmark::DoNotOptimize(frame.bytes.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_TypedLetter)->Unit(benchmark::kMicrosecond);

// The frame change's bytes written to a pseudo-terminal, read at its other end as they come.
void BM_WriteFrameChangeBytes(benchmark::State& state) {
  const TerminalCaps caps = xterm_caps();
  const ShownFrame shown = draw_frame(nullptr, frame_screen(0), {25, 80}, caps).shown;
  const std::string bytes = draw_frame(&shown, frame_screen(1), {25, 80}, caps).bytes;
  int master = -1;
  int slave = -1;
  if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
    state.SkipWithError("no pseudo-terminal");
    return;
  }
  termios raw{};
  ::tcgetattr(slave, &raw);
  ::cfmakeraw(&raw);
  ::tcsetattr(slave, TCSANOW, &raw);
  std::atomic<bool> done{false};
  std::thread reader([&] {
    char buffer[65536];
    while (!done) {
      pollfd fd{master, POLLIN, 0};
      if (::poll(&fd, 1, 10) > 0 && ::read(master, buffer, sizeof buffer) <= 0) break;
    }
  });
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark's loop
    std::size_t written = 0;
    while (written < bytes.size()) {
      const ssize_t n = ::write(slave, bytes.data() + written, bytes.size() - written);
      if (n <= 0) break;
      written += static_cast<std::size_t>(n);
    }
  }
  done = true;
  reader.join();
  ::close(slave);
  ::close(master);
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_WriteFrameChangeBytes)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
