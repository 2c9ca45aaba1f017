// window_course_driver: runs the real course (ZEFT, with ZEFT_DISPLAY=window from the
// environment) on a virtual X server as a learner would: waits for the window that part 1 opens
// after the launcher's hand-over, answers the display question with "y", sees the blue title
// screen, cuts it short with Enter, types the name "Ivan" and Enter, and ends the run with F10
// (or, given "lose-display" as a fourth argument, by killing the X server it runs on, or given
// "quit-signal", by sending SIGQUIT to the part program from outside, which must then end by it:
// the launcher reports how it ended through the pipe that `zeft` would give it).
// Screenshots of the question and the title are saved to look at. Prints what went wrong and
// exits 1 on any failure.
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <sys/wait.h>
#include <unistd.h>

#include <dirent.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "platform/vga/vga_palette.h"
#include "png_file.h"
#include "x_display.h"

namespace {

using namespace zeft::platform;
using std::chrono::milliseconds;

// How many pixels of `image` have colour `c`.
long count_of(const Image& image, Rgb c) {
  long n = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int px = 0; px < image.width; ++px) n += image.pixel(px, y) == c ? 1 : 0;
  }
  return n;
}

int fail(const std::string& what, pid_t course) {
  std::fprintf(stderr, "window_course_driver: %s\n", what.c_str());
  if (course > 0) {
    kill(course, SIGKILL);
    waitpid(course, nullptr, 0);
  }
  return 1;
}

// The X server that xvfb-run started beside this program, or -1.
pid_t our_x_server() {
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return -1;
  pid_t found = -1;
  while (dirent* entry = readdir(proc)) {
    const pid_t p = static_cast<pid_t>(std::atoi(entry->d_name));
    if (p <= 0) continue;
    std::ifstream stat("/proc/" + std::string(entry->d_name) + "/stat");
    std::string line;
    std::getline(stat, line);
    const auto open = line.find('(');
    const auto close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos) continue;
    char state = 0;
    long ppid = 0;
    std::sscanf(line.c_str() + close + 2, "%c %ld", &state, &ppid);
    if (line.substr(open + 1, close - open - 1) == "Xvfb" && ppid == getppid()) found = p;
  }
  closedir(proc);
  return found;
}

// The program whose parent is `parent` (the part program the launcher waits for), or -1.
pid_t child_of(pid_t parent) {
  std::ifstream children("/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) + "/children");
  long pid = -1;
  return children >> pid ? static_cast<pid_t>(pid) : -1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string ending = argc == 5 ? argv[4] : "";
  const bool lose_display = ending == "lose-display";
  const bool quit_signal = ending == "quit-signal";
  if (argc != 4 && !lose_display && !quit_signal) {
    std::fprintf(stderr, "usage: window_course_driver COURSE_DIR QUESTION.png TITLE.png [lose-display|quit-signal]\n");
    return 2;
  }
  Display* x = XOpenDisplay(nullptr);
  if (!x || !has_xtest(x)) {
    std::fprintf(stderr, "window_course_driver: no X display with the test extension\n");
    return 2;
  }
  int report[2] = {-1, -1};
  if (quit_signal && pipe(report) != 0) return fail("pipe failed", 0);
  const pid_t driver = getpid();
  const pid_t course = fork();
  if (course < 0) return fail("fork failed", 0);
  if (course == 0) {
    if (chdir(argv[1]) != 0) _exit(126);
    if (quit_signal) {
      close(report[0]);
      setenv("ZEFT_RUN_REPORT", (std::to_string(report[1]) + "," + std::to_string(driver)).c_str(), 1);
    }
    execl("./ZEFT", "ZEFT", static_cast<char*>(nullptr));
    _exit(127);
  }

  // Part 1 asks for the display type, its first line in light green.
  const Rgb light_green = vga_palette[10];
  const Image question = wait_for_screen(
      x, [&](const Image& s) { return count_of(s, light_green) > 100; }, milliseconds(10000));
  write_png(argv[2], question);
  if (count_of(question, light_green) <= 100) return fail("the display question never showed", course);

  XSetInputFocus(x, find_course_window(x), RevertToParent, CurrentTime);
  strike(x, {{}, XK_y});
  // The title screen is blue all over.
  const Rgb blue = vga_palette[1];
  const Image title = wait_for_screen(
      x, [&](const Image& s) { return count_of(s, blue) > s.width * s.height / 2; }, milliseconds(5000));
  write_png(argv[3], title);
  if (count_of(title, blue) <= title.width * title.height / 2) {
    return fail("\"y\" did not bring the blue title screen", course);
  }

  // Enter cuts the title short; the name frame follows, and then the frame after it.
  strike(x, {{}, XK_Return});
  const auto differs_from = [](const Image& before) { return [&before](const Image& s) { return !(s == before); }; };
  const Image name_frame = wait_for_screen(x, differs_from(title), milliseconds(5000));
  if (name_frame == title) return fail("Enter did not end the title screen", course);
  std::this_thread::sleep_for(milliseconds(200));  // the line editor is waiting by now
  for (const Stroke& s :
       {Stroke{{XK_Shift_L}, XK_i}, Stroke{{}, XK_v}, Stroke{{}, XK_a}, Stroke{{}, XK_n}, Stroke{{}, XK_Return}}) {
    strike(x, s);
  }
  // The name is taken when the screen changes beyond the name's own letters.
  wait_for_screen(
      x, [&](const Image& s) { return count_of(s, blue) != count_of(name_frame, blue); }, milliseconds(5000));
  std::this_thread::sleep_for(milliseconds(300));

  if (lose_display) {
    const pid_t server = our_x_server();
    if (server < 0) return fail("the X server was not found", course);
    kill(server, SIGTERM);
  } else if (quit_signal) {
    const pid_t part = child_of(course);
    if (part < 0) return fail("the part program was not found", course);
    kill(part, SIGQUIT);
  } else {
    strike(x, {{}, XK_F10});
  }
  int status = 0;
  pid_t done = 0;
  for (int tries = 0; tries < 200 && done == 0; ++tries) {
    done = waitpid(course, &status, WNOHANG);
    if (done == 0) std::this_thread::sleep_for(milliseconds(50));
  }
  if (done == 0) return fail(lose_display ? "the course ran on without its display" : "the course did not end", course);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return fail("the launcher ended with status " + std::to_string(status), 0);
  }
  if (lose_display) return 0;  // the connection is dead: Xlib would end this program on closing it
  if (quit_signal) {
    close(report[1]);
    int part_status = 0;
    if (read(report[0], &part_status, sizeof part_status) != static_cast<ssize_t>(sizeof part_status)) {
      return fail("the launcher reported nothing", 0);
    }
    if (!WIFSIGNALED(part_status) || WTERMSIG(part_status) != SIGQUIT) {
      return fail("the part program ended with status " + std::to_string(part_status) + ", not by SIGQUIT", 0);
    }
  }
  XCloseDisplay(x);
  return 0;
}
