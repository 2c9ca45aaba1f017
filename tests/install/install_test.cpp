// The course as installed: `cmake --install` into a staging folder (DESTDIR), the tree made
// read-only, and the installed `zeft` run in a pseudo-terminal by users with fresh home folders.
// Every test ends by checking that nothing under the installed tree changed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <thread>

#include "pty_session.h"

extern char** environ;

namespace zeft::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* f10 = "\x1b[21~";

struct Ran {
  int exit_code = -1;
  std::string out;
  std::string err;
};

// Runs `program` with `args`, the test's environment less HOME and XDG_STATE_HOME plus `env`,
// `input` on its standard input.
Ran run(const fs::path& program, const std::vector<std::string>& args,
        const std::vector<std::pair<std::string, std::string>>& env, const std::string& input = {}) {
  std::vector<std::string> environment;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string_view entry(*e);
    if (!entry.starts_with("HOME=") && !entry.starts_with("XDG_STATE_HOME=")) environment.emplace_back(entry);
  }
  for (const auto& [name, value] : env) environment.push_back(name + "=" + value);
  std::vector<char*> envp;
  for (auto& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string arg0 = program.string();
  std::vector<std::string> argument_copies = args;
  std::vector<char*> argv = {arg0.data()};
  for (auto& a : argument_copies) argv.push_back(a.data());
  argv.push_back(nullptr);

  int in[2], out[2], err[2];
  if (::pipe(in) != 0 || ::pipe(out) != 0 || ::pipe(err) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(in[0], 0);
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) ::close(fd);
    ::execve(arg0.c_str(), argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  ::close(err[1]);
  [[maybe_unused]] auto written = ::write(in[1], input.data(), input.size());
  ::close(in[1]);
  Ran ran;
  pollfd fds[] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* sinks[] = {&ran.out, &ran.err};
  int open = 2;
  while (open > 0 && ::poll(fds, 2, 20000) > 0) {
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(n));
      } else {
        ::close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ran.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return ran;
}

std::string bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every entry under a folder: its kind, size, mode, change time and link target.
using Snapshot = std::map<std::string, std::string>;
Snapshot snapshot(const fs::path& root) {
  Snapshot all;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    struct stat st {};
    ::lstat(entry.path().c_str(), &st);
    std::string what = std::to_string(st.st_mode) + " " + std::to_string(st.st_size) + " " +
                       std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec) + " " +
                       std::to_string(st.st_ctim.tv_sec) + "." + std::to_string(st.st_ctim.tv_nsec);
    if (entry.is_symlink()) what += " -> " + fs::read_symlink(entry.path()).string();
    all[entry.path().string()] = what;
  }
  return all;
}

void set_writable(const fs::path& root, bool writable) {
  const auto write = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  const auto how = writable ? fs::perm_options::add : fs::perm_options::remove;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_symlink()) fs::permissions(entry.path(), writable ? fs::perms::owner_write : write, how);
  }
  fs::permissions(root, writable ? fs::perms::owner_write : write, how);
}

class Installed : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string pattern = (fs::temp_directory_path() / "zeft-installed-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = new fs::path(pattern);
    const Ran install = run(ZEFT_CMAKE_COMMAND, {"--install", ZEFT_BUILD_DIR, "--prefix", "/usr"},
                            {{"DESTDIR", (*root_ / "stage").string()}});
    ASSERT_EQ(install.exit_code, 0) << install.out << install.err;
    set_writable(*root_ / "stage", false);
    before_ = new Snapshot(snapshot(*root_ / "stage"));
  }
  static void TearDownTestSuite() {
    if (root_ == nullptr) return;
    if (fs::exists(*root_ / "stage")) set_writable(*root_ / "stage", true);
    fs::remove_all(*root_);
    delete root_;
    delete before_;
    root_ = nullptr;
  }
  void SetUp() override {
    ASSERT_NE(root_, nullptr);
    home_ = *root_ / "homes" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::create_directories(home_);
  }
  void TearDown() override {
    if (before_ != nullptr) {
      EXPECT_EQ(snapshot(*root_ / "stage"), *before_) << "the installed tree changed";
    }
  }

  static fs::path prefix() { return *root_ / "stage" / "usr"; }
  static fs::path zeft() { return prefix() / "bin" / "zeft"; }
  fs::path home(const std::string& name) const {
    fs::create_directories(home_ / name);
    return home_ / name;
  }
  static fs::path state_of(const fs::path& home) { return home / ".local" / "state" / "zeft"; }

  static PtySession start(const fs::path& home, std::vector<std::string> args = {},
                          std::vector<std::pair<std::string, std::string>> env = {}) {
    PtyOptions options;
    options.directory = home.string();
    options.args = std::move(args);
    options.env = {{"HOME", home.string()}, {"XDG_STATE_HOME", ""}};
    for (auto& setting : env) options.env.push_back(std::move(setting));
    return PtySession(zeft().string(), options);
  }
  // From the colour question through the title screen to the name frame of the real course.
  static void to_name_frame(PtySession& s) {
    ASSERT_TRUE(s.wait_for_text("Y-Да")) << s.screen_text();
    s.send("y");
    ASSERT_TRUE(s.wait_for_text("ДОБРО ПОЖАЛОВАТЬ")) << s.screen_text();
    s.send(" ");
    ASSERT_TRUE(s.wait_for_text("Ваше имя")) << s.screen_text();
    // The name field empties the type-ahead when it opens: type only once the frame is drawn whole.
    s.settle_until_quiet();
  }
  static void end_with_f10(PtySession& s) {
    s.send(f10);
    const auto status = s.wait_exit(20s);
    ASSERT_TRUE(status.has_value());
    ASSERT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 0);
  }
  // A part program marks NAME a moment after its first screen shows.
  static bool appears(const fs::path& path) {
    for (int i = 0; i < 500 && !fs::exists(path); ++i) std::this_thread::sleep_for(10ms);
    return fs::exists(path);
  }

  // A writable copy of the installation, for a test that damages it; its own `zeft`.
  fs::path installation_copy(const std::string& name) const {
    const fs::path copy = *root_ / "copies" / name;
    fs::create_directories(copy);
    fs::copy(*root_ / "stage", copy, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    set_writable(copy, true);
    return copy / "usr";
  }

  static fs::path* root_;
  static Snapshot* before_;
  fs::path home_;
};

fs::path* Installed::root_ = nullptr;
Snapshot* Installed::before_ = nullptr;

TEST_F(Installed, LaysOutTheCommandsProgramsDataAndDocuments) {
  for (const char* file :
       {"bin/zeft", "bin/zeft-course", "bin/zeft-keys", "libexec/zeft/ZEFT", "libexec/zeft/ZEFT-1",
        "libexec/zeft/ZEFT-2", "libexec/zeft/zeft-sdl.so", "share/zeft/PC2DR1", "share/zeft/PC2SCN1",
        "share/zeft/PC2REF1", "share/zeft/PC2DR2", "share/zeft/PC2SCN2", "share/zeft/PC2REF2", "share/zeft/PC2DOS1",
        "share/zeft/PC2DOS2", "share/man/man6/zeft.6.gz", "share/man/man1/zeft-course.1.gz",
        "share/applications/zeft.desktop", "share/doc/zeft/README.md"}) {
    EXPECT_TRUE(fs::is_regular_file(prefix() / file)) << file;
  }
  EXPECT_FALSE(fs::exists(prefix() / "share" / "zeft" / "NAME")) << "no learner file is installed";
  EXPECT_NE(bytes(prefix() / "share/applications/zeft.desktop").find("Exec=zeft --window\n"), std::string::npos);
}

// The desktop entry's Icon=zeft, found in the hicolor theme: a PNG of each size the theme's
// folder names (its width and height in the PNG header), and the SVG for the rest.
TEST_F(Installed, PutsItsIconInTheHicolorTheme) {
  EXPECT_NE(bytes(prefix() / "share/applications/zeft.desktop").find("\nIcon=zeft\n"), std::string::npos);
  const fs::path theme = prefix() / "share/icons/hicolor";
  for (const std::uint32_t size : {16u, 32u, 48u, 64u, 128u, 256u}) {
    const std::string dimensions = std::to_string(size) + "x" + std::to_string(size);
    const std::string png = bytes(theme / dimensions / "apps/zeft.png");
    ASSERT_GE(png.size(), 24u) << dimensions;
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n") << dimensions;
    auto big_endian = [&](std::size_t at) {
      std::uint32_t value = 0;
      for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<std::uint8_t>(png[at + i]);
      return value;
    };
    EXPECT_EQ(png.substr(12, 4), "IHDR") << dimensions;
    EXPECT_EQ(big_endian(16), size) << dimensions << ": width";
    EXPECT_EQ(big_endian(20), size) << dimensions << ": height";
  }
  EXPECT_NE(bytes(theme / "scalable/apps/zeft.svg").find("<svg "), std::string::npos);
}

TEST_F(Installed, EachHomeKeepsItsOwnLearnerAndNothingElseIsWritten) {
  const fs::path anna = home("anna");
  const fs::path boris = home("boris");
  {
    PtySession s = start(anna);
    to_name_frame(s);
    s.send("anna\r");
    ASSERT_TRUE(s.wait_for_text("Хэлло ANNA")) << s.screen_text();
    end_with_f10(s);
  }
  const fs::path place = state_of(anna);
  EXPECT_NE(bytes(place / "NAME").find("ANNA"), std::string::npos);
  EXPECT_FALSE(fs::is_symlink(place / "NAME"));
  EXPECT_EQ(fs::status(place).permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_EQ(fs::read_symlink(place / "ZEFT-1"), prefix() / "libexec" / "zeft" / "ZEFT-1");
  EXPECT_EQ(fs::read_symlink(place / "PC2DR2"), prefix() / "share" / "zeft" / "PC2DR2");

  // A second user of the machine is a new learner with a place of his own.
  {
    PtySession s = start(boris);
    to_name_frame(s);
    s.send("anna\r");
    ASSERT_TRUE(s.wait_for_text("Хэлло ANNA")) << "not recognised: " << s.screen_text();
    end_with_f10(s);
  }
  {
    PtySession s = start(boris);
    to_name_frame(s);
    s.send("boris\r");
    ASSERT_TRUE(s.wait_for_text("Хэлло BORIS")) << s.screen_text();
    end_with_f10(s);
  }
  EXPECT_NE(bytes(state_of(boris) / "NAME").find("BORIS"), std::string::npos);

  // The first learner's place is untouched by the second's runs.
  PtySession s = start(anna);
  to_name_frame(s);
  s.send("anna\r");
  ASSERT_TRUE(s.wait_for_text("Я Вас помню")) << s.screen_text();
  end_with_f10(s);
}

TEST_F(Installed, TheLearnerFolderIsTheOneAskedFor) {
  struct Case {
    const char* name;
    std::vector<std::string> args;  // "@" stands for the home folder
    std::vector<std::pair<std::string, std::string>> env;
    std::string folder;  // under the home folder
  };
  const std::vector<Case> cases = {
      {"option", {"--learner-dir", "pupils/anna"}, {}, "pupils/anna"},
      {"option-with-equals", {"--learner-dir=@/pupils/boris"}, {}, "pupils/boris"},
      {"xdg-state-home", {}, {{"XDG_STATE_HOME", "@/state"}}, "state/zeft"},
      {"relative-xdg-state-home", {}, {{"XDG_STATE_HOME", "state"}}, ".local/state/zeft"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path h = home(c.name);
    auto expand = [&](std::string text) {
      if (const auto at = text.find('@'); at != std::string::npos) text.replace(at, 1, h.string());
      return text;
    };
    std::vector<std::string> args;
    for (const std::string& a : c.args) args.push_back(expand(a));
    std::vector<std::pair<std::string, std::string>> env;
    for (const auto& [name, value] : c.env) env.emplace_back(name, expand(value));
    PtySession s = start(h, args, env);
    ASSERT_TRUE(s.wait_for_text("Y-Да")) << s.screen_text();
    EXPECT_TRUE(appears(h / c.folder / "NAME"));
    end_with_f10(s);
    if (c.folder != ".local/state/zeft") {
      EXPECT_FALSE(fs::exists(state_of(h)));
    }
  }
}

TEST_F(Installed, MonoMakesTheTerminalAMonochromeDisplay) {
  struct Case {
    std::vector<std::string> args;
    bool coloured;
  };
  for (const Case& c : {Case{{}, true}, Case{{"--mono"}, false}}) {
    PtySession s = start(home(c.coloured ? "colour" : "mono"), c.args);
    if (c.coloured) {
      to_name_frame(s);
    } else {  // a monochrome display is not asked whether it has colours
      ASSERT_TRUE(s.wait_for_text("ДОБРО ПОЖАЛОВАТЬ")) << s.screen_text();
      s.send(" ");
      ASSERT_TRUE(s.wait_for_text("Ваше имя")) << s.screen_text();
    }
    s.settle_until_quiet();
    bool any_colour = false;
    for (int row = 1; row <= 25; ++row) {
      for (int col = 1; col <= 80; ++col)
        any_colour = any_colour || s.cell(row, col).fg >= 0 || s.cell(row, col).bg >= 0;
    }
    EXPECT_EQ(any_colour, c.coloured) << (c.args.empty() ? "no options" : c.args[0]);
    end_with_f10(s);
  }
}

TEST_F(Installed, ForgetAsksFirstAndClearsOnlyOnYes) {
  const fs::path h = home("learner");
  {
    PtySession s = start(h);
    ASSERT_TRUE(s.wait_for_text("Y-Да")) << s.screen_text();
    ASSERT_TRUE(appears(state_of(h) / "NAME"));
    end_with_f10(s);
  }
  const Ran no = run(zeft(), {"--forget"}, {{"HOME", h.string()}}, "n\n");
  EXPECT_EQ(no.exit_code, 0) << no.err;
  EXPECT_NE(no.out.find("(Y-Да,N-Нет)"), std::string::npos) << no.out;
  EXPECT_TRUE(fs::exists(state_of(h) / "NAME"));

  const Ran yes = run(zeft(), {"--forget"}, {{"HOME", h.string()}}, "потом\nд\n");
  EXPECT_EQ(yes.exit_code, 0) << yes.err;
  EXPECT_NE(yes.out.find("Отвечайте Y-Да,N-Нет"), std::string::npos) << yes.out;
  EXPECT_FALSE(fs::exists(state_of(h)));
  EXPECT_TRUE(fs::exists(state_of(h).parent_path())) << "only the course's own folder goes";
  const Ran again = run(zeft(), {"--forget"}, {{"HOME", h.string()}});
  EXPECT_EQ(again.exit_code, 0) << again.err;
  EXPECT_NE(again.out.find("Забывать нечего"), std::string::npos) << "nothing to ask: " << again.out;

  // The next start is a first one again.
  PtySession s = start(h);
  ASSERT_TRUE(s.wait_for_text("Y-Да")) << s.screen_text();
  EXPECT_TRUE(appears(state_of(h) / "NAME"));
  end_with_f10(s);
}

TEST_F(Installed, AStateFolderThatCannotBeMadeIsOneSentenceAndExitThree) {
  const fs::path h = home("blocked");
  std::ofstream(h / "state") << "a file where the state folder should be";
  const Ran ran = run(zeft(), {}, {{"HOME", h.string()}, {"XDG_STATE_HOME", (h / "state").string()}});
  EXPECT_EQ(ran.exit_code, 3);
  EXPECT_TRUE(ran.err.starts_with("zeft: Не удалось создать папку ученика «" + (h / "state" / "zeft").string() + "»"))
      << ran.err;
  EXPECT_EQ(ran.err.find('\n'), ran.err.size() - 1) << "one line: " << ran.err;
  EXPECT_EQ(ran.out, "");
}

// zeft's exit code says how the run went, where the launcher's stays the PC's: 0 once the course
// has run, whether its part program could run or not.
TEST_F(Installed, TheExitCodeSaysWhetherTheCourseCouldRun) {
  struct Case {
    const char* what;
    std::function<fs::path()> setup;  // prepares the home folder; gives the zeft to run
    bool in_terminal;                 // false: standard input and output are pipes
    std::vector<std::string> args;
    std::vector<std::pair<std::string, std::string>> env;
    int exit_code;
    std::string said;  // part of the one sentence the learner reads
  };
  const fs::path h = home("exits");
  const fs::path learner = state_of(h);
  const std::vector<std::pair<std::string, std::string>> no_display = {
      {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"XDG_RUNTIME_DIR", ""}, {"SDL_VIDEODRIVER", ""}};
  const Case cases[] = {
      {"not a terminal", [] { return zeft(); }, false, {}, {}, 3, "Курс работает только в терминале"},
      {"--window without a display",
       [] { return zeft(); },
       true,
       {"--window"},
       no_display,
       3,
       "нужен графический дисплей"},
      {"NAME that cannot be written",
       [&] {
         fs::create_directories(learner / "NAME");
         return zeft();
       },
       true,
       {},
       {},
       3,
       "Файл ученика NAME"},
      {"a damaged course file",
       [&] {
         const fs::path copy = installation_copy("damaged");
         fs::resize_file(copy / "share" / "zeft" / "PC2DR1", 100);
         // A returning learner: the home frame, beyond the file's end, is the first thing read.
         std::string returning(128, '\0');
         returning.replace(4, 30, std::string(30, ' '));
         std::ofstream(learner / "NAME", std::ios::binary) << returning;
         return copy / "bin" / "zeft";
       },
       true,
       {},
       {},
       3,
       "Файл курса PC2DR1"},
      {"part 1 that cannot be started",
       [&] {
         const fs::path copy = installation_copy("unstartable");
         fs::permissions(copy / "libexec" / "zeft" / "ZEFT-1", fs::perms::owner_read | fs::perms::owner_write);
         return copy / "bin" / "zeft";
       },
       true,
       {},
       {},
       255,
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(learner);
    fs::create_directories(learner);
    const fs::path command = c.setup();
    int exit_code = -1;
    std::string shown;
    if (c.in_terminal) {
      PtyOptions options;
      options.directory = h.string();
      options.args = c.args;
      options.env = {{"HOME", h.string()}, {"XDG_STATE_HOME", ""}};
      for (const auto& setting : c.env) options.env.push_back(setting);
      PtySession s(command.string(), options);
      const auto status = s.wait_exit(20s);
      ASSERT_TRUE(status.has_value()) << s.screen_text();
      ASSERT_TRUE(WIFEXITED(*status)) << *status;
      exit_code = WEXITSTATUS(*status);
      shown = s.screen_text();
    } else {
      const Ran ran = run(command, c.args, {{"HOME", h.string()}});
      exit_code = ran.exit_code;
      shown = ran.out + ran.err;
    }
    EXPECT_EQ(exit_code, c.exit_code) << shown;
    EXPECT_NE(shown.find(c.said), std::string::npos) << shown;
    EXPECT_EQ(shown.find("XDG_RUNTIME_DIR"), std::string::npos) << "SDL's own words reached the learner: " << shown;
  }
}

// A second run on one learner is refused before it starts, and the learner cannot be forgotten
// while a run holds the folder; both go through once the run has ended.
TEST_F(Installed, OneRunAtATimeOnALearnerAndForgetWaitsForIt) {
  const fs::path h = home("twice");
  PtySession first = start(h);
  ASSERT_TRUE(first.wait_for_text("Y-Да")) << first.screen_text();
  ASSERT_TRUE(appears(state_of(h) / "NAME"));

  const Ran second = run(zeft(), {}, {{"HOME", h.string()}});
  EXPECT_EQ(second.exit_code, 3);
  EXPECT_TRUE(second.err.starts_with("zeft: Курс уже идёт в другом окне или терминале")) << second.err;
  EXPECT_EQ(second.err.find('\n'), second.err.size() - 1) << "one line: " << second.err;

  const Ran refused = run(zeft(), {"--forget"}, {{"HOME", h.string()}}, "y\n");
  EXPECT_EQ(refused.exit_code, 3);
  EXPECT_NE(refused.err.find("нельзя забыть, пока курс идёт"), std::string::npos) << refused.err;
  EXPECT_EQ(refused.out, "") << "no question is asked";
  EXPECT_TRUE(fs::exists(state_of(h) / "NAME"));

  end_with_f10(first);
  const Ran forgot = run(zeft(), {"--forget"}, {{"HOME", h.string()}}, "y\n");
  EXPECT_EQ(forgot.exit_code, 0) << forgot.err;
  EXPECT_FALSE(fs::exists(state_of(h)));
}

// zeft waits for the course as the launcher does: a signal that ends the run reaches the part
// program through it, and zeft ends once the whole run has, with the run's exit code.
TEST_F(Installed, ASignalToZeftEndsTheRunAndZeftWithIt) {
  const fs::path h = home("signalled");
  PtySession s = start(h);
  to_name_frame(s);
  s.send("anna\r");
  ASSERT_TRUE(s.wait_for_text("Хэлло ANNA")) << s.screen_text();
  s.settle_until_quiet();
  s.signal(SIGTERM);
  const auto status = s.wait_exit(20s);
  ASSERT_TRUE(status.has_value()) << s.screen_text();
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
  EXPECT_NE(bytes(state_of(h) / "NAME").find("ANNA"), std::string::npos) << "the place is kept";
  // Nothing of the run holds the folder any more: the next start is no second run.
  PtySession next = start(h);
  ASSERT_TRUE(next.wait_for_text("Y-Да")) << next.screen_text();
  end_with_f10(next);
}

// A folder of the user's own given to --learner-dir (here: one that looks like a home folder, with
// a NAME of its own) is neither filled with the course's files nor emptied of its NAME.
TEST_F(Installed, AChosenFolderThatIsNoLearnerFolderIsLeftAsItIs) {
  const fs::path h = home("own-folder");
  const fs::path documents = h / "documents";
  fs::create_directories(documents);
  std::ofstream(documents / "letter.txt") << "mine";
  std::ofstream(documents / "NAME") << "a list of names";
  const auto before = snapshot(documents);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--learner-dir", documents.string()},
        std::vector<std::string>{"--forget", "--learner-dir", documents.string()}}) {
    SCOPED_TRACE(args[0]);
    const Ran ran = run(zeft(), args, {{"HOME", h.string()}}, "y\n");
    EXPECT_EQ(ran.exit_code, 3);
    EXPECT_TRUE(ran.err.starts_with("zeft: Папка «" + documents.string() + "»")) << ran.err;
    EXPECT_NE(ran.err.find("«letter.txt»"), std::string::npos) << ran.err;
    EXPECT_EQ(ran.err.find('\n'), ran.err.size() - 1) << "one line: " << ran.err;
    EXPECT_EQ(snapshot(documents), before);
  }
  EXPECT_EQ(bytes(documents / "NAME"), "a list of names");
}

// zeft-keys is no part of the course: without a terminal it says so of itself.
TEST_F(Installed, ZeftKeysWithoutATerminalSaysSoOfItself) {
  const Ran ran = run(prefix() / "bin" / "zeft-keys", {}, {{"HOME", home("keys").string()}});
  EXPECT_NE(ran.exit_code, 0);
  EXPECT_EQ(ran.out, "");
  EXPECT_TRUE(ran.err.starts_with("zeft-keys работает только в терминале")) << ran.err;
  EXPECT_EQ(ran.err.find('\n'), ran.err.size() - 1) << "one line: " << ran.err;
}

TEST_F(Installed, AnswersItsCommandLine) {
  struct Case {
    std::vector<std::string> args;
    int exit_code;
    std::string out_starts;  // standard output's beginning
    std::string err_has;     // in the one line on standard error, or nothing there
  };
  const Case cases[] = {
      {{"--help"}, 0, "Запуск: zeft [--window]", ""},
      {{"--version"}, 0, std::string("zeft (ЗЕФТРОН) ") + ZEFT_VERSION + "\n", ""},
      {{"--windows"}, 2, "", "«--windows»"},
      {{"lesson"}, 2, "", "«lesson»"},
  };
  const fs::path h = home("asking");
  for (const Case& c : cases) {
    const Ran ran = run(zeft(), c.args, {{"HOME", h.string()}});
    EXPECT_EQ(ran.exit_code, c.exit_code) << c.args[0];
    EXPECT_TRUE(ran.out.starts_with(c.out_starts)) << ran.out;
    if (c.err_has.empty()) {
      EXPECT_EQ(ran.err, "");
    } else {
      EXPECT_NE(ran.err.find(c.err_has), std::string::npos) << ran.err;
      EXPECT_NE(ran.err.find("Запуск: zeft"), std::string::npos) << ran.err;
      EXPECT_EQ(ran.err.find('\n'), ran.err.size() - 1) << "one line: " << ran.err;
    }
  }
  EXPECT_FALSE(fs::exists(h / ".local")) << "no folder is made for a question";
}

}  // namespace
}  // namespace zeft::testing
