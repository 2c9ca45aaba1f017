// window_practice_driver: a returning learner at the DOS practice prompt of the real course (ZEFT,
// with ZEFT_DISPLAY=window from the environment) on a virtual X server. The learner record in
// COURSE_DIR opens part 1 at the home menu; the learner chooses topic 6, answers its first
// practice frame with "ver" and its second with "dir", each followed by Enter, and a key after
// each "right" line; on the frame after them F10 ends the run. Every step waits for the text it
// expects to show in the window, read back from screenshots. The screenshot of the directory
// listing is saved to look at. Prints what went wrong, with the screen as read, and exits 1 on any
// failure.
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <string>
#include <thread>

#include "platform/vga/psf_font.h"
#include "png_file.h"
#include "screen_text.h"
#include "x_display.h"

namespace {

using namespace zeft::platform;
using std::chrono::milliseconds;

// Generous, for a loaded machine: each wait ends as soon as its screen shows.
constexpr milliseconds step_limit{15000};

struct Run {
  Display* x;
  const zeft::platform::Font& font;  // X has a Font of its own
  pid_t course;

  // Waits until `good` reads true of the window's text; the last screenshot is left in `shot`.
  bool wait_for_text(const std::function<bool(const ScreenText&)>& good, Image& shot,
                     milliseconds limit = step_limit) const {
    shot = wait_for_screen(
        x, [&](const Image& s) -> bool { return good(ScreenText(s, font)); }, limit);
    return good(ScreenText(shot, font));
  }

  int fail(const std::string& what, const Image& shot) const {
    std::fprintf(stderr, "window_practice_driver: %s; the window read:\n%s", what.c_str(),
                 ScreenText(shot, font).text().c_str());
    kill(course, SIGKILL);
    waitpid(course, nullptr, 0);
    return 1;
  }

  void type(std::initializer_list<KeySym> keys) const {
    for (const KeySym k : keys) strike(x, {{}, k});
  }
};

// A practice frame is ready for a command when its key legend and DOS's prompt show.
bool prompt_ready(const ScreenText& t, int input_row) {
  return t.row_shows(25, "F8 - подсказка") && t.shows(input_row, 1, "A>");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: window_practice_driver COURSE_DIR LISTING.png\n");
    return 2;
  }
  Display* x = XOpenDisplay(nullptr);
  if (!x || !has_xtest(x)) {
    std::fprintf(stderr, "window_practice_driver: no X display with the test extension\n");
    return 2;
  }
  FontLoad load = load_psf_file(default_font_path);
  if (!load.font) {
    std::fprintf(stderr, "window_practice_driver: %s\n", load.error.c_str());
    return 2;
  }
  const pid_t course = fork();
  if (course < 0) return 1;
  if (course == 0) {
    if (chdir(argv[1]) != 0) _exit(126);
    execl("./ZEFT", "ZEFT", static_cast<char*>(nullptr));
    _exit(127);
  }
  const Run run{x, *load.font, course};
  Image shot;

  if (!run.wait_for_text([](const ScreenText& t) { return t.row_shows(3, "ГЛАВНОЕ  МЕНЮ"); }, shot)) {
    return run.fail("the home menu never showed", shot);
  }
  XSetInputFocus(x, find_course_window(x), RevertToParent, CurrentTime);
  // The menu empties the keyboard buffer once it shows, so a digit struck in that moment may be
  // dropped: the digit is struck again until the menu takes one (it writes it in its field). The
  // wait is long, so that a digit taken on a slow machine is not struck twice.
  const auto took_the_digit = [](const ScreenText& t) {
    return t.shows(19, 36, "6") || !t.row_shows(3, "ГЛАВНОЕ  МЕНЮ");
  };
  for (int tries = 0; tries < 3; ++tries) {
    run.type({XK_6});
    if (run.wait_for_text(took_the_digit, shot, milliseconds(5000))) break;
  }

  // Topic 6 opens with a practice frame whose prompt is on row 21: "ver" names the DOS version.
  if (!run.wait_for_text(
          [](const ScreenText& t) { return t.row_shows(2, "Тема 6. Файлы на дискете") && prompt_ready(t, 21); },
          shot)) {
    return run.fail("choice 6 did not bring the first practice frame", shot);
  }
  run.type({XK_v, XK_e, XK_r, XK_Return});
  if (!run.wait_for_text([](const ScreenText& t) { return t.shows(20, 4, "Верно! Дальше - учебная дискета."); },
                         shot)) {
    return run.fail("\"ver\" and Enter did not reach the frame's goal", shot);
  }
  run.type({XK_space});  // ends the pause of the "right" line

  // The diskette's directory, its prompt on row 11.
  if (!run.wait_for_text(
          [](const ScreenText& t) { return t.row_shows(1, "Оглавление дискеты") && prompt_ready(t, 11); }, shot)) {
    return run.fail("the directory frame did not follow", shot);
  }
  run.type({XK_d, XK_i, XK_r});
  if (!run.wait_for_text([](const ScreenText& t) { return t.shows(11, 1, "A>dir"); }, shot)) {
    return run.fail("\"dir\" was not echoed at the prompt", shot);
  }
  run.type({XK_Return});
  if (!run.wait_for_text(
          [](const ScreenText& t) { return t.shows(9, 4, "Верно! Прочтите список и нажмите любую клавишу."); }, shot)) {
    return run.fail("\"dir\" and Enter did not reach the frame's goal", shot);
  }
  write_png(argv[2], shot);
  // The listing ran through the practice area (rows 11-24) up to its last lines and DOS's prompt.
  const ScreenText listing(shot, *load.font);
  for (const char* line : {"PHONES   TXT", "TABLE    TXT", "15 File(s)", "bytes free"}) {
    if (!listing.rows_show(11, 24, line)) return run.fail(std::string("the listing lacks \"") + line + "\"", shot);
  }
  if (listing.rows_show(1, 10, "TABLE    TXT") || listing.row_shows(25, "TABLE    TXT")) {
    return run.fail("the listing ran outside the practice area", shot);
  }
  run.type({XK_space});

  if (!run.wait_for_text(
          [](const ScreenText& t) { return t.row_shows(1, "Клавиша F3 на деле: DIR /W") && prompt_ready(t, 11); },
          shot)) {
    return run.fail("the frame after the directory did not follow", shot);
  }
  run.type({XK_F10});
  int status = 0;
  pid_t done = 0;
  for (int tries = 0; tries < 200 && done == 0; ++tries) {
    done = waitpid(course, &status, WNOHANG);
    if (done == 0) std::this_thread::sleep_for(milliseconds(50));
  }
  if (done == 0) return run.fail("F10 did not end the course", shot);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "window_practice_driver: the launcher ended with status %d\n", status);
    return 1;
  }
  XCloseDisplay(x);
  return 0;
}
