// The course as installed: `cmake --install` into a staging folder (DESTDIR), the tree made
// read-only, and the installed `zeft` run in a pseudo-terminal by users with fresh home folders.
// Every test ends by checking that nothing under the installed tree changed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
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
