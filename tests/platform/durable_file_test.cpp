// A durable replacement in a folder that others may write to: whatever was planted beside the
// file (a link or a FIFO at any name its temporary file might take) is neither followed nor
// waited on, what stands at the file's own name is replaced only when it is a file or a link,
// and the replaced file's permissions and owner carry over.
#include "platform/durable_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace zeft::platform {
namespace {

namespace fs = std::filesystem;

class DurableFile : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "zeft-durable-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    fs::create_directories(dir_ / "elsewhere");
  }
  void TearDown() override { fs::remove_all(dir_); }

  static std::string contents(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static void put(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }
  static struct stat lstat_of(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
    return st;
  }
  std::set<std::string> names_in_folder() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.insert(entry.path().filename().string());
    return names;
  }

  fs::path dir_;
};

// Another user's file, and the names a temporary file of NAME could be guessed to have: the
// process id's, as it once was, and a few fixed ones. At the process id's name, in turn, a link
// and a FIFO with a reader already waiting (so that a writer following it would not block but
// leave its bytes there to be seen).
TEST_F(DurableFile, LinksAndFifosPlantedBesideTheFileAreNeitherFollowedNorWaitedOn) {
  const fs::path victim = dir_ / "elsewhere" / "private";
  put(victim, "someone else's");
  const std::string by_pid = ".NAME.tmp." + std::to_string(::getpid());
  const std::vector<std::string> linked = {".NAME.tmp", "NAME.tmp", ".NAME.new",
                                           ".NAME.tmp-" + std::to_string(::getpid())};
  for (const auto& name : linked) fs::create_symlink(victim, dir_ / name);

  for (const bool fifo : {false, true}) {
    SCOPED_TRACE(fifo ? "a FIFO at the process id's name" : "a link at the process id's name");
    put(dir_ / "NAME", "old record");
    fs::remove(dir_ / by_pid);
    int reader = -1;
    if (fifo) {
      ASSERT_EQ(::mkfifo((dir_ / by_pid).c_str(), 0600), 0);
      reader = ::open((dir_ / by_pid).c_str(), O_RDONLY | O_NONBLOCK);
      ASSERT_GE(reader, 0);
    } else {
      fs::create_symlink(victim, dir_ / by_pid);
    }
    const std::set<std::string> planted = names_in_folder();

    for (int round = 0; round < 3; ++round) {
      const DurableResult r = replace_file_durably(dir_ / "NAME", "new record " + std::to_string(round));
      ASSERT_TRUE(r.ok) << r.error;
    }
    if (fifo) {
      char byte = 0;
      EXPECT_LE(::read(reader, &byte, 1), 0) << "the FIFO was written to";
      ::close(reader);
    }
    EXPECT_EQ(contents(victim), "someone else's");
    EXPECT_EQ(contents(dir_ / "NAME"), "new record 2");
    EXPECT_TRUE(S_ISREG(lstat_of(dir_ / "NAME").st_mode));
    for (const auto& name : linked) EXPECT_TRUE(fs::is_symlink(dir_ / name)) << name;
    EXPECT_EQ(names_in_folder(), planted) << "no temporary file is left behind";
  }
}

TEST_F(DurableFile, ALinkAtTheFilesNameIsReplacedItselfAndItsTargetKept) {
  const fs::path victim = dir_ / "elsewhere" / "private";
  put(victim, "someone else's");
  fs::create_symlink(victim, dir_ / "NAME");
  ASSERT_TRUE(replace_file_durably(dir_ / "NAME", "new record").ok);
  EXPECT_EQ(contents(victim), "someone else's");
  EXPECT_TRUE(S_ISREG(lstat_of(dir_ / "NAME").st_mode));
  EXPECT_EQ(contents(dir_ / "NAME"), "new record");
}

TEST_F(DurableFile, AFolderOrFifoAtTheFilesNameIsLeftAloneAndNothingIsLeftBehind) {
  struct Case {
    const char* what;
    void (*make)(const fs::path&);
    bool (*still)(const fs::path&);
  };
  const Case cases[] = {
      {"folder", [](const fs::path& p) { fs::create_directories(p / "keep"); },
       [](const fs::path& p) { return fs::is_directory(p / "keep"); }},
      {"fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
       [](const fs::path& p) { return fs::is_fifo(fs::symlink_status(p)); }},
  };
  for (const Case& c : cases) {
    fs::remove_all(dir_ / "NAME");
    c.make(dir_ / "NAME");
    const std::set<std::string> before = names_in_folder();
    const DurableResult r = replace_file_durably(dir_ / "NAME", "new record");
    EXPECT_FALSE(r.ok) << c.what;
    EXPECT_NE(r.error.find("NAME"), std::string::npos) << c.what << ": " << r.error;
    EXPECT_TRUE(c.still(dir_ / "NAME")) << c.what;
    EXPECT_EQ(names_in_folder(), before) << c.what;
  }
}

TEST_F(DurableFile, TheReplacedFilesPermissionsCarryOver) {
  for (const mode_t mode : {0600, 0640, 0444, 0664}) {
    put(dir_ / "NAME", "old record");
    ASSERT_EQ(::chmod((dir_ / "NAME").c_str(), mode), 0);
    ASSERT_TRUE(replace_file_durably(dir_ / "NAME", "new record").ok);
    EXPECT_EQ(lstat_of(dir_ / "NAME").st_mode & 07777, mode) << std::oct << mode;
    EXPECT_EQ(contents(dir_ / "NAME"), "new record");
  }
  // A new file gets the usual permissions, less the umask.
  fs::remove(dir_ / "NAME");
  const mode_t mask = ::umask(022);
  ASSERT_TRUE(replace_file_durably(dir_ / "NAME", "first record").ok);
  ::umask(mask);
  EXPECT_EQ(lstat_of(dir_ / "NAME").st_mode & 07777, 0644u);
}

TEST_F(DurableFile, AsRootTheReplacedFilesOwnerCarriesOver) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
  put(dir_ / "NAME", "old record");
  ASSERT_EQ(::chown((dir_ / "NAME").c_str(), 65534, 65534), 0);
  ASSERT_EQ(::chmod((dir_ / "NAME").c_str(), 0600), 0);
  ASSERT_TRUE(replace_file_durably(dir_ / "NAME", "new record").ok);
  const struct stat st = lstat_of(dir_ / "NAME");
  EXPECT_EQ(st.st_uid, 65534u);
  EXPECT_EQ(st.st_gid, 65534u);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
}

}  // namespace
}  // namespace zeft::platform
