// Whole-program measurements of a terminal program in a pseudo-terminal, its output read back
// through libvterm, as a learner's terminal would show it. One figure a run, printed as
// "name value unit" lines for bench/run.sh.
//
//   pty_probe startup FOLDER PROGRAM [ARGS...]   start-up to the first screen fully drawn (the
//                                                last byte before the output rests), ms
//   pty_probe latency FOLDER PROGRAM [ARGS...]   key written until its echo is on the screen:
//                                                letters and Backspace in turn, median and p99, ms
//   pty_probe idle FOLDER PROGRAM [ARGS...]      CPU ticks of the session while it waits 10 s
//   pty_probe explore FOLDER PROGRAM [ARGS...]   a walk through every topic of the home menu, F9
//                                                on every frame: bytes written against the bytes
//                                                of the cells that differ between the screens
//                                                before and after each key, screens seen, and the
//                                                peak memory of each program of the session
//   pty_probe dump FOLDER PROGRAM [ARGS...]      the first screen as the floor draws it: a line
//                                                "cursor ROW COL VISIBLE", then per row its text
//                                                and its cells' colours (foreground, background
//                                                as hex digits, "-" the terminal's default)
//   pty_probe bytes FOLDER PROGRAM [ARGS...]     the bytes the program wrote for its first screen
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/code_page.h"
#include "reliability/session_processes.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int rows = 25;
constexpr int cols = 80;

double ms_between(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

class Session {
 public:
  Session(const std::string& folder, const std::vector<std::string>& command) {
    winsize size{};
    size.ws_row = rows;
    size.ws_col = cols;
    started_ = Clock::now();
    pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ < 0) {
      std::perror("forkpty");
      std::exit(1);
    }
    if (pid_ == 0) {
      if (::chdir(folder.c_str()) != 0) ::_exit(126);
      ::setenv("TERM", "xterm-256color", 1);
      ::setenv("LC_ALL", "C.UTF-8", 1);
      ::setenv("SDL_AUDIODRIVER", "dummy", 1);
      std::vector<char*> argv;
      for (const auto& a : command) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      ::execvp(argv[0], argv.data());
      ::_exit(127);
    }
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    vt_ = vterm_new(rows, cols);
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_enable_altscreen(screen_, 1);
    callbacks_.settermprop = [](VTermProp prop, VTermValue* value, void* self) {
      if (prop == VTERM_PROP_CURSORVISIBLE) static_cast<Session*>(self)->cursor_visible_ = value->boolean != 0;
      return 1;
    };
    vterm_screen_set_callbacks(screen_, &callbacks_, this);
    vterm_screen_reset(screen_, 1);
  }
  ~Session() {
    for (pid_t p : processes()) ::kill(p, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    // The part program, no child of this one, may outlive the launcher by a moment, and with it
    // its hold of the course folder: the next session in the folder would find it in use.
    for (int i = 0; i < 2000 && !processes().empty(); ++i) ::usleep(500);
    ::close(master_);
    vterm_free(vt_);
  }

  Clock::time_point started() const { return started_; }
  Clock::time_point last_byte() const { return last_byte_; }
  std::size_t bytes() const { return bytes_; }

  // Reads what is there within `timeout`; whether anything came.
  bool read(std::chrono::milliseconds timeout) {
    pollfd fd{master_, POLLIN, 0};
    if (::poll(&fd, 1, static_cast<int>(timeout.count())) <= 0) return false;
    bool got = false;
    char buffer[8192];
    for (;;) {
      const ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      got = true;
      last_byte_ = Clock::now();
      bytes_ += static_cast<std::size_t>(n);
      vterm_input_write(vt_, buffer, static_cast<std::size_t>(n));
      if (keep_output_) output_.append(buffer, static_cast<std::size_t>(n));
    }
    return got;
  }
  // Reads until the output has rested for `quiet` (at most `limit`).
  void settle(std::chrono::milliseconds quiet, std::chrono::milliseconds limit = 20s) {
    const auto give_up = Clock::now() + limit;
    auto rest_from = Clock::now();
    while (Clock::now() < give_up) {
      if (read(5ms)) rest_from = Clock::now();
      if (Clock::now() - rest_from >= quiet && bytes_ > 0) return;
    }
  }
  void type(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
      if (n > 0) done += static_cast<std::size_t>(n);
      else read(1ms);
    }
  }
  // The screen's cells as text, one string per cell.
  std::vector<std::string> cells() const {
    std::vector<std::string> out(static_cast<std::size_t>(rows * cols));
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < cols; ++c) {
        VTermScreenCell cell{};
        vterm_screen_get_cell(screen_, VTermPos{r, c}, &cell);
        std::string& text = out[static_cast<std::size_t>(r * cols + c)];
        for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i)
          zeft::platform::append_utf8(text, cell.chars[i]);
        if (text.empty()) text = " ";
        // A change of colour alone is a changed cell too.
        text += '\x1f' + std::to_string(cell.fg.type) + ":" + std::to_string(cell.fg.indexed.idx) + "/" +
                std::to_string(cell.bg.indexed.idx) + "/" + std::to_string(cell.bg.rgb.red);
      }
    }
    return out;
  }
  // The screen in the floor's dump form.
  std::string dump() const {
    VTermPos cursor{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &cursor);
    std::string out = "cursor " + std::to_string(cursor.row) + " " + std::to_string(cursor.col) + " " +
                      (cursor_visible_ ? "1" : "0") + "\n";
    auto digit = [](const VTermColor& colour, bool foreground) {
      if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour)) return '-';
      if (!VTERM_COLOR_IS_INDEXED(&colour) || colour.indexed.idx > 15) return '-';
      return "0123456789abcdef"[colour.indexed.idx];
    };
    for (int r = 0; r < rows; ++r) {
      std::string text, colours;
      for (int c = 0; c < cols; ++c) {
        VTermScreenCell cell{};
        vterm_screen_get_cell(screen_, VTermPos{r, c}, &cell);
        if (cell.chars[0] == 0) text += ' ';
        else zeft::platform::append_utf8(text, cell.chars[0]);
        colours += digit(cell.fg, true);
        colours += digit(cell.bg, false);
      }
      out += text + "\n" + colours + "\n";
    }
    return out;
  }
  void keep_output() { keep_output_ = true; }
  const std::string& output() const { return output_; }
  bool exited() { return ::waitpid(pid_, nullptr, WNOHANG) == pid_; }
  // The processes of the session the program leads.
  std::vector<pid_t> processes() const { return zeft::reliability::session_processes(pid_); }

 private:
  pid_t pid_ = -1;
  int master_ = -1;
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  VTermScreenCallbacks callbacks_{};
  bool cursor_visible_ = true;
  Clock::time_point started_, last_byte_;
  std::size_t bytes_ = 0;
  bool keep_output_ = false;
  std::string output_;
};

std::string comm_of(pid_t p) {
  std::ifstream in("/proc/" + std::to_string(p) + "/comm");
  std::string name;
  std::getline(in, name);
  return name;
}

long status_kb(pid_t p, const char* field) {
  std::ifstream in("/proc/" + std::to_string(p) + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
  return 0;
}

long cpu_ticks(pid_t p) {
  std::ifstream stat("/proc/" + std::to_string(p) + "/stat");
  std::string line;
  std::getline(stat, line);
  const auto close = line.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream rest(line.substr(close + 2));
  std::string field;
  long utime = 0, stime = 0;
  for (int i = 3; i <= 15; ++i) {
    rest >> field;
    if (i == 14) utime = std::atol(field.c_str());
    if (i == 15) stime = std::atol(field.c_str());
  }
  return utime + stime;
}

double percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const auto at = static_cast<std::size_t>(std::llround(p * static_cast<double>(values.size() - 1)));
  return values[std::min(at, values.size() - 1)];
}

int startup(const std::string& folder, const std::vector<std::string>& command) {
  Session s(folder, command);
  s.settle(500ms);
  std::printf("startup_ms %.2f ms\n", ms_between(s.started(), s.last_byte()));
  return 0;
}

int latency(const std::string& folder, const std::vector<std::string>& command) {
  Session s(folder, command);
  s.settle(500ms);
  std::vector<double> echoes, key_bytes;
  for (int i = 0; i < 300; ++i) {
    const auto before = s.cells();
    const std::size_t bytes_before = s.bytes();
    const auto sent = Clock::now();
    s.type(i % 2 == 0 ? std::string(1, static_cast<char>('a' + (i / 2) % 26)) : std::string("\x7f"));
    const auto give_up = sent + 2s;
    bool changed = false;
    while (!changed && Clock::now() < give_up) {
      if (s.read(50ms)) changed = s.cells() != before;
    }
    if (!changed) {
      std::fprintf(stderr, "pty_probe: key %d was not echoed\n", i);
      return 1;
    }
    echoes.push_back(ms_between(sent, Clock::now()));
    s.settle(15ms, 1s);
    key_bytes.push_back(static_cast<double>(s.bytes() - bytes_before));
  }
  std::printf("latency_median_ms %.3f ms\nlatency_p99_ms %.3f ms\nbytes_per_key_median %.0f bytes\n",
              percentile(echoes, 0.5), percentile(echoes, 0.99), percentile(key_bytes, 0.5));
  return 0;
}

int dump(const std::string& folder, const std::vector<std::string>& command) {
  Session s(folder, command);
  s.settle(500ms);
  std::fputs(s.dump().c_str(), stdout);
  return 0;
}

int bytes(const std::string& folder, const std::vector<std::string>& command) {
  Session s(folder, command);
  s.keep_output();
  s.settle(500ms);
  std::fwrite(s.output().data(), 1, s.output().size(), stdout);
  return 0;
}

int idle(const std::string& folder, const std::vector<std::string>& command) {
  Session s(folder, command);
  s.settle(500ms);
  std::map<pid_t, long> before;
  for (pid_t p : s.processes()) before[p] = cpu_ticks(p);
  const auto until = Clock::now() + 10s;
  while (Clock::now() < until) s.read(100ms);
  long ticks = 0;
  for (pid_t p : s.processes()) ticks += cpu_ticks(p) - before[p];
  std::printf("idle_cpu_ticks %ld ticks\n", ticks);
  return 0;
}

// The text of the screen, colours left out.
std::string screen_text(const std::vector<std::string>& cells) {
  std::string out;
  for (const std::string& c : cells) out += c.substr(0, c.find('\x1f'));
  return out;
}

// A walk through the whole course that needs no script: from the home menu, each topic in turn
// (digits 1-9), F9 on every frame (the program answers for the learner) until the course is back at
// the home menu; where F9 changes nothing, Enter, then Y, then Esc (home) are tried.
int explore(const std::string& folder, const std::vector<std::string>& command) {
  Session s(folder, command);
  std::map<std::string, long> peak_kb;
  std::vector<std::string> shown = s.cells();
  std::size_t changed_bytes = 0;
  // The cells that differ between the screens before and after a key: what the key's output had
  // to change, however many writes it took.
  auto count_changes = [&](const std::vector<std::string>& before) {
    for (std::size_t i = 0; i < shown.size(); ++i) {
      if (shown[i] != before[i]) changed_bytes += shown[i].substr(0, shown[i].find('\x1f')).size();
    }
  };
  auto note = [&] {
    for (pid_t p : s.processes()) {
      long& peak = peak_kb[comm_of(p)];
      peak = std::max(peak, status_kb(p, "VmHWM:"));
    }
    shown = s.cells();
  };
  // Reads until the output rests for `quiet`, noting every change of the screen on the way.
  auto pump = [&](std::chrono::milliseconds quiet, std::chrono::milliseconds limit) {
    const auto give_up = Clock::now() + limit;
    auto rest_from = Clock::now();
    while (Clock::now() < give_up) {
      if (s.read(5ms)) {
        rest_from = Clock::now();
        note();
      }
      if (Clock::now() - rest_from >= quiet) return;
    }
  };
  // Types a key; whether the screen's text changed within a feedback pause.
  auto press = [&](const std::string& key) {
    const std::string before = screen_text(shown);
    const auto before_cells = shown;  // NOLINT(performance-unnecessary-copy-initialization): pump() changes shown
    s.type(key);
    const auto give_up = Clock::now() + 6s;
    while (Clock::now() < give_up && screen_text(shown) == before) pump(50ms, 100ms);
    pump(300ms, 8s);
    count_changes(before_cells);
    return screen_text(shown) != before;
  };
  {
    const auto blank = shown;  // NOLINT(performance-unnecessary-copy-initialization): pump() changes shown
    pump(500ms, 10s);
    count_changes(blank);
  }
  const std::string home = screen_text(shown);
  std::set<std::string> screens{home};
  int keys = 0;
  for (char topic = '1'; topic <= '9' && !s.exited(); ++topic) {
    if (screen_text(shown) != home) {
      press("\x1b");
      ++keys;
    }
    if (!press(std::string(1, topic))) continue;  // no such topic
    ++keys;
    for (int step = 0; step < 60 && !s.exited() && screen_text(shown) != home; ++step) {
      screens.insert(screen_text(shown));
      bool moved = false;
      for (const char* key : {"\x1b[20~", "\r", "y", "\x1b"}) {
        ++keys;
        if (press(key)) {
          moved = true;
          break;
        }
      }
      if (!moved) break;
    }
  }
  {
    const auto before_cells = shown;  // NOLINT(performance-unnecessary-copy-initialization): pump() changes shown
    s.type("\x1b[21~");
    pump(300ms, 5s);
    count_changes(before_cells);
  }
  std::printf(
      "walk_keys %d keys\nwalk_screens %zu screens\nwalk_bytes_written %zu bytes\nwalk_changed_cell_bytes %zu bytes\n",
      keys, screens.size(), s.bytes(), changed_bytes);
  for (const auto& [name, kb] : peak_kb) std::printf("peak_rss_kb[%s] %ld kB\n", name.c_str(), kb);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  auto usage = [] {
    std::fprintf(stderr, "usage: pty_probe startup|latency|idle|explore|dump|bytes FOLDER PROGRAM [ARGS...]\n");
    return 2;
  };
  if (args.size() < 3) return usage();
  const std::string& mode = args[0];
  const std::vector<std::string> command(args.begin() + 2, args.end());
  if (mode == "startup") return startup(args[1], command);
  if (mode == "latency") return latency(args[1], command);
  if (mode == "idle") return idle(args[1], command);
  if (mode == "explore") return explore(args[1], command);
  if (mode == "dump") return dump(args[1], command);
  if (mode == "bytes") return bytes(args[1], command);
  return usage();
}
