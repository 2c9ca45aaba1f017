// The start of each tune after its feedback, through the programs' speaker (ALSA's, or the SDL
// library loaded from its file) writing into a pipe: the moment the first sounding sample reaches
// the pipe is the moment the tune starts. One run prints "name value unit" lines
// for bench/run.sh.
//
//   speaker_probe at-first-sound [DRIVER]   the library loads at the first sound
//   speaker_probe prepared [DRIVER]         prepare() as the terminal calls it once its first
//                                           screen is out, then the learner reads for 300 ms
//
// DRIVER: `disk` (the default); `alsa`, SDL's ALSA driver with ALSA's default device a file
// plugin writing into the pipe (its own configuration in a HOME of its own), so that the driver
// that keeps a watcher thread is measured on a machine without a sound card; `alsa-none`, the
// ALSA driver finding no device: then the bell's moment stands for the tune's; `alsa-direct`, no
// SDL driver asked for, so the speaker sounds through ALSA itself, into the same file plugin.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/lazy_speaker.h"
#include "platform/audio/sdl_speaker.h"
#include "platform/music.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

double ms_between(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

long status_kb(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
  return 0;
}

// Files mapped into the process (the libraries loaded so far).
std::size_t mapped_files() {
  std::ifstream in("/proc/self/maps");
  std::vector<std::string> files;
  std::string line;
  while (std::getline(in, line)) {
    const auto slash = line.find('/');
    if (slash != std::string::npos) files.push_back(line.substr(slash));
  }
  std::sort(files.begin(), files.end());
  return static_cast<std::size_t>(std::unique(files.begin(), files.end()) - files.begin());
}

// Reads the pipe the audio driver writes: each opening of the device opens it anew; the time of
// the first sounding sample of each opening is kept.
class SoundWatch {
 public:
  explicit SoundWatch(std::filesystem::path pipe) : pipe_(std::move(pipe)) {
    thread_ = std::thread([this] { run(); });
  }
  ~SoundWatch() {
    stop_ = true;
    // A writer of our own ends the reader's wait for one.
    const int fd = ::open(pipe_.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) ::close(fd);
    thread_.join();
  }
  std::vector<Clock::time_point> starts() {
    std::lock_guard lock(mutex_);
    return starts_;
  }

 private:
  void run() {
    while (!stop_) {
      const int fd = ::open(pipe_.c_str(), O_RDONLY);
      if (fd < 0) return;
      bool sounded = false;
      std::int16_t samples[4096];
      ssize_t n;
      while ((n = ::read(fd, samples, sizeof samples)) > 0) {
        if (sounded) continue;
        for (ssize_t i = 0; i < n / 2; ++i) {
          if (samples[i] != 0) {
            sounded = true;
            std::lock_guard lock(mutex_);
            starts_.push_back(Clock::now());
            break;
          }
        }
      }
      ::close(fd);
    }
  }

  std::filesystem::path pipe_;
  std::thread thread_;
  std::mutex mutex_;
  std::vector<Clock::time_point> starts_;
  volatile bool stop_ = false;
};

// Voluntary and involuntary context switches of every thread of the process so far.
long wake_ups() {
  long total = 0;
  std::error_code error;
  for (std::filesystem::directory_iterator it("/proc/self/task", error), end; !error && it != end;
       it.increment(error)) {
    std::ifstream in(it->path() / "status");
    std::string line;
    while (std::getline(in, line))
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
        total += std::atol(line.c_str() + line.find(':') + 1);
  }
  return total;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc >= 2 ? argv[1] : "";
  const std::string driver = argc >= 3 ? argv[2] : "disk";
  if ((mode != "at-first-sound" && mode != "prepared") || argc > 3 ||
      (driver != "disk" && driver != "alsa" && driver != "alsa-none" && driver != "alsa-direct")) {
    std::fprintf(stderr, "usage: speaker_probe at-first-sound|prepared [disk|alsa|alsa-none|alsa-direct]\n");
    return 2;
  }
  const std::string id = std::to_string(::getpid());
  const auto temp = std::filesystem::temp_directory_path();
  const auto pipe = temp / ("zeft-speaker-probe-" + id);
  const auto home = temp / ("zeft-speaker-probe-home-" + id);
  if (::mkfifo(pipe.c_str(), 0600) != 0) {
    std::perror("mkfifo");
    return 1;
  }
  if (driver == "disk") {
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", pipe.c_str(), 1);
    ::setenv("SDL_DISKAUDIODELAY", "1", 1);  // a buffer a millisecond: the start is seen to 1 ms
  } else {
    std::filesystem::create_directory(home);
    std::ofstream rc(home / ".asoundrc");
    if (driver != "alsa-none")
      rc << "pcm.!default { type file slave.pcm \"null\" file \"" << pipe.string() << "\" format \"raw\" }\n";
    ::setenv("HOME", home.c_str(), 1);
    if (driver == "alsa-direct") ::unsetenv("SDL_AUDIODRIVER");
    else ::setenv("SDL_AUDIODRIVER", "alsa", 1);
  }

  const long rss_before = status_kb("VmRSS:");
  const std::size_t files_before = mapped_files();
  std::vector<Clock::time_point> feedback;
  std::vector<Clock::time_point> bells;
  std::vector<double> overruns;
  {
    SoundWatch watch(pipe);
    zeft::platform::LazySpeaker speaker(
        ZEFT_SDL_MODULE, [&] { bells.push_back(Clock::now()); }, [&] { feedback.push_back(Clock::now()); });
    const auto before_prepare = Clock::now();
    if (mode == "prepared") speaker.prepare();
    const double prepare_ms = ms_between(before_prepare, Clock::now());
    std::this_thread::sleep_for(300ms);  // the learner reads the first screen
    const char* tune = "T200 O3 L16 C E G";
    const double length_ms = zeft::platform::parse_music(tune).duration_s() * 1000;
    for (int i = 0; i < 5; ++i) {
      speaker.play(tune);
      overruns.push_back(ms_between(feedback.back(), Clock::now()) - length_ms);
      std::this_thread::sleep_for(100ms);
    }
    // A beep at once after a tune, as a wrong key answered right after the feedback's tune.
    speaker.play(tune);
    const auto tune_end = Clock::now();
    speaker.beep();
    const auto beep_feedback = feedback.back();
    // The learner thinks: the process's wake-ups over a second of waiting, once audio rests where
    // it does; then a tune that finds it resting.
    std::this_thread::sleep_for(std::chrono::duration<double>(zeft::platform::audio_rests_after_s) + 300ms);
    const long wakes_before = wake_ups();
    std::this_thread::sleep_for(1s);
    const long resting_wake_ups = wake_ups() - wakes_before;
    speaker.play(tune);
    const auto rested_feedback = feedback.back();
    const auto starts = watch.starts();
    if (starts.size() >= 8) std::printf("tune_after_rest_start_ms %.2f ms\n", ms_between(rested_feedback, starts[7]));
    std::printf("prepare_call_ms %.3f ms\n", prepare_ms);
    std::printf("resting_wake_ups_per_s %ld /s\n", resting_wake_ups);
    std::printf("beep_after_tune_wait_ms %.2f ms\n", ms_between(tune_end, beep_feedback));
    if (starts.size() >= 7) std::printf("beep_after_tune_start_ms %.2f ms\n", ms_between(beep_feedback, starts[6]));
    if (!bells.empty()) std::printf("bell_after_beep_ms %.2f ms\n", ms_between(beep_feedback, bells.back()));
    for (std::size_t i = 0; i < overruns.size(); ++i) {
      if (i < starts.size()) std::printf("tune_start_ms[%zu] %.2f ms\n", i + 1, ms_between(feedback[i], starts[i]));
      else std::printf("tune_start_ms[%zu] n/a ms\n", i + 1);
      std::printf("tune_overrun_ms[%zu] %.2f ms\n", i + 1, overruns[i]);
    }
  }
  std::printf("rss_growth_kb %ld kB\nmapped_files_growth %zu files\n", status_kb("VmRSS:") - rss_before,
              mapped_files() - files_before);
  std::filesystem::remove(pipe);
  std::filesystem::remove_all(home);
  return 0;
}
