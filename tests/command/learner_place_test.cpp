/*
 * Checks where the learner's folder is placed, how it is prepared with links to the installed
 * files, and how it is emptied again. Two tests are plain path calculations; the rest share a
 * fixture that builds a throwaway installation and names a learner folder under the same temporary
 * root. They call prepare() and then look at the disk: permissions, link targets, leftovers and
 * the contents of the user's own files. Failures are judged by the returned sentence together with
 * a folder_fd of -1.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

#include "command/installation.h"
#include "command/learner_place.h"

namespace zeft::command {
namespace {

namespace fs = std::filesystem;

TEST(DefaultLearnerDir, FollowsTheXdgStateRules) {
  struct Case {
    // A null pointer stands for a variable that is not set, as getenv would return it.
    const char* xdg;
    const char* home;
    // Empty when no default can be formed: with neither an absolute state folder nor an absolute
    // home there is nothing to build on.
    const char* folder;
  };
  const Case cases[] = {
      {nullptr, "/home/anna", "/home/anna/.local/state/zeft"},
      {"/var/state/anna", "/home/anna", "/var/state/anna/zeft"},
      {"", "/home/anna", "/home/anna/.local/state/zeft"},       // empty counts as unset
      {"state", "/home/anna", "/home/anna/.local/state/zeft"},  // relative: ignored
      {"/x/", "/home/anna", "/x/zeft"},
      {nullptr, "/home/anna/", "/home/anna/.local/state/zeft"},
      {nullptr, "anna", ""},
      {nullptr, nullptr, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(default_learner_dir(c.xdg, c.home), fs::path(c.folder))
        << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
  }
}

TEST(Installation, IsFoundBesideTheCommandsFolder) {
  const Installation at = installation_beside("/opt/z/bin/zeft");
  // The macro is joined to the literal at compile time. lexically_normal works on the text alone,
  // so /opt/z need not exist for the comparison.
  EXPECT_EQ(at.programs, fs::path("/opt/z/bin/" ZEFT_PROGRAMS_FROM_BIN).lexically_normal());
  EXPECT_EQ(at.data, fs::path("/opt/z/bin/" ZEFT_DATA_FROM_BIN).lexically_normal());
  EXPECT_EQ(at.launcher().filename(), "ZEFT");
}

// Gives each test its own root holding a small installation and a path for the learner folder. The
// learner folder itself is not created here, so a test that needs it beforehand makes it first.
class LearnerPlace : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the X's in this buffer with the name it made, which is why root_ is taken
    // from pattern only after the call.
    std::string pattern = (fs::temp_directory_path() / "zeft-place-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    installation_ = {root_ / "libexec", root_ / "share"};
    fs::create_directories(installation_.programs);
    fs::create_directories(installation_.data);
    // Link targets are real files holding their own link name, so a test can later see whether
    // forgetting followed a link and removed the installed file.
    for (const CourseLink& link : course_links(installation_)) std::ofstream(link.target) << link.name;
    folder_ = root_ / "home" / ".local" / "state" / "zeft";
  }
  void TearDown() override { fs::remove_all(root_); }

  // Closes the descriptor at once so that repeated calls do not pile up open folders. The returned
  // folder_fd keeps its number but no longer refers to anything; tests may compare it with -1 but
  // must not use it.
  PlaceResult prepare(FolderOrigin origin = FolderOrigin::course_own) {
    PlaceResult result = prepare_learner_place(folder_, installation_, origin);
    if (result.folder_fd >= 0) ::close(result.folder_fd);
    return result;
  }
  static mode_t mode_of(const fs::path& path) {
    struct stat st {};
    // The mask drops the file type and keeps the permission bits along with setuid, setgid and
    // sticky. A path that cannot be examined yields 0, which does not match the expected 0700.
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
  }
  static std::string bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  fs::path root_;
  fs::path folder_;
  Installation installation_;
};

TEST_F(LearnerPlace, FirstUseMakesPrivateFoldersAndLinksEveryInstalledFile) {
  // With a mask of 022 a folder made with default permissions would come out as 0755, so finding
  // 0700 shows that the privacy does not come from the user's mask. The mask belongs to the whole
  // process, so it is put back before the first assertion that can leave the test.
  const mode_t old_mask = ::umask(022);
  const PlaceResult first = prepare();
  ::umask(old_mask);
  ASSERT_EQ(first.error, "");
  for (const fs::path& made : {root_ / "home" / ".local", root_ / "home" / ".local" / "state", folder_}) {
    EXPECT_EQ(mode_of(made), 0700u) << made;
  }
  for (const CourseLink& link : course_links(installation_)) {
    // read_symlink returns the stored target without following it, so this checks the link itself
    // and not the file it leads to.
    EXPECT_EQ(fs::read_symlink(folder_ / link.name), link.target) << link.name;
  }
  EXPECT_FALSE(fs::exists(folder_ / "NAME")) << "the part program makes NAME on its first start";
  EXPECT_EQ(prepare().error, "") << "a second start finds everything in place";
}

TEST_F(LearnerPlace, ALinkToAnotherInstallationIsPointedBack) {
  fs::create_directories(folder_);
  fs::create_symlink("/usr/local/libexec/zeft/ZEFT-1", folder_ / "ZEFT-1");
  ASSERT_EQ(prepare().error, "");
  EXPECT_EQ(fs::read_symlink(folder_ / "ZEFT-1"), installation_.programs / "ZEFT-1");
  // A name starting with a dot would be a temporary entry left over from replacing the link; none
  // of the course's own links may look like that here.
  for (const auto& entry : fs::directory_iterator(folder_)) {
    EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << "left behind: " << entry.path();
  }
}

TEST_F(LearnerPlace, AForeignFileOfALinksNameIsReportedAndKept) {
  fs::create_directories(folder_);
  std::ofstream(folder_ / "PC2DR1") << "mine";
  const PlaceResult result = prepare();
  EXPECT_EQ(result.folder_fd, -1);
  EXPECT_NE(result.error.find("PC2DR1"), std::string::npos) << result.error;
  EXPECT_EQ(bytes(folder_ / "PC2DR1"), "mine");
}

TEST_F(LearnerPlace, AFolderThatCannotBeMadeIsOneSentence) {
  // A plain file in place of a parent folder makes creation fail even for root, whom permission
  // bits would not stop.
  std::ofstream(root_ / "home") << "a file where the home folder should be";
  const PlaceResult result = prepare();
  EXPECT_EQ(result.folder_fd, -1);
  EXPECT_TRUE(result.error.starts_with("Не удалось создать папку ученика «" + folder_.string() + "»")) << result.error;
  EXPECT_EQ(result.error.find('\n'), std::string::npos);
  EXPECT_TRUE(result.error.ends_with(".")) << result.error;
}

TEST_F(LearnerPlace, AFolderOfAnotherUserIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a folder away";
  fs::create_directories(folder_);
  // 65534 merely has to differ from the user running the test, which is root at this point.
  ASSERT_EQ(::chown(folder_.c_str(), 65534, 65534), 0);
  const PlaceResult result = prepare();
  EXPECT_EQ(result.folder_fd, -1);
  EXPECT_NE(result.error.find("другому пользователю"), std::string::npos) << result.error;
  // symlink_status does not follow the link, so even a dangling ZEFT would be noticed: ownership
  // must be checked before anything is put in the folder.
  EXPECT_FALSE(fs::exists(fs::symlink_status(folder_ / "ZEFT")));
}

TEST_F(LearnerPlace, ForgettingRemovesOnlyWhatTheCourseKeeps) {
  struct Case {
    const char* own_file;  // something of the user's in the folder, or none
    bool folder_stays;
  };
  for (const Case& c : {Case{nullptr, false}, Case{"notes.txt", true}}) {
    // Each pass prepares the folder afresh, since the first case ends with the folder gone.
    ASSERT_EQ(prepare().error, "");
    std::ofstream(folder_ / "NAME") << "record";
    std::ofstream(folder_ / ".NAME.tmp.4242") << "torn";          // as an earlier version named them
    std::ofstream(folder_ / ".NAME.tmp-Ab3dE5gH7jK9") << "torn";  // as the durable replacement names them
    if (c.own_file) std::ofstream(folder_ / c.own_file) << "keep";

    const ForgetResult result = forget_learner_place(folder_);
    EXPECT_TRUE(result.existed);
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(fs::exists(folder_), c.folder_stays);
    if (c.folder_stays) {
      EXPECT_EQ(bytes(folder_ / c.own_file), "keep");
      // Just the user's file may remain, which shows that the links, NAME and both torn copies
      // went although the folder stayed.
      EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
      fs::remove(folder_ / c.own_file);
    }
    for (const CourseLink& link : course_links(installation_)) {
      EXPECT_TRUE(fs::exists(link.target)) << "installed files are never touched: " << link.target;
    }
  }
}

// `zeft --learner-dir /` (or a home folder, or any folder of the user's) would fill it with NAME
// and the course's links, and --forget would remove a NAME of the user's from it.
TEST_F(LearnerPlace, AChosenFolderMustBeEmptyOrAlreadyALearnerFolder) {
  struct Case {
    const char* what;
    // An empty list leaves the folder missing, while "." creates it with nothing inside; the two
    // are separate cases.
    std::vector<const char*> files;  // made in the folder first; "=LINKS" stands for the course's links
    FolderOrigin origin;
    // NAME alone does not count as foreign, so for a folder with NAME and notes.txt the refusal
    // has to name notes.txt.
    const char* foreign;  // the file named in the refusal, or none
  };
  const Case cases[] = {
      {"missing: made", {}, FolderOrigin::chosen, nullptr},
      {"empty", {"."}, FolderOrigin::chosen, nullptr},
      {"a NAME to start with", {"NAME"}, FolderOrigin::chosen, nullptr},
      {"a torn copy of NAME", {".NAME.tmp-Ab3dE5gH7jK9"}, FolderOrigin::chosen, nullptr},
      {"a learner folder with the learner's notes", {"=LINKS", "NAME", "notes.txt"}, FolderOrigin::chosen, nullptr},
      {"the course's own folder with the learner's notes", {"notes.txt"}, FolderOrigin::course_own, nullptr},
      {"someone's files", {"NAME", "notes.txt"}, FolderOrigin::chosen, "notes.txt"},
      {"a hidden file", {".profile"}, FolderOrigin::chosen, ".profile"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Rows share one path, so the previous row's folder has to go or its links would make the next
    // folder look like a learner folder.
    fs::remove_all(folder_);
    for (const char* file : c.files) {
      fs::create_directories(folder_);
      if (std::string_view(file) == "=LINKS") {
        for (const CourseLink& link : course_links(installation_)) fs::create_symlink(link.target, folder_ / link.name);
      } else if (std::string_view(file) != ".") {
        std::ofstream(folder_ / file) << "mine";
      }
    }
    // Counted before the call so that the refusal can be shown to add nothing; a missing folder
    // counts as 0 because iterating over it would throw.
    const std::size_t entries_before =
        fs::exists(folder_) ? std::distance(fs::directory_iterator(folder_), fs::directory_iterator()) : 0;
    const PlaceResult result = prepare(c.origin);
    if (c.foreign == nullptr) {
      EXPECT_EQ(result.error, "");
      EXPECT_TRUE(fs::is_symlink(folder_ / "ZEFT"));
    } else {
      EXPECT_EQ(result.folder_fd, -1);
      EXPECT_EQ(result.error, "Папка «" + folder_.string() + "» не годится для ученика: в ней есть посторонний файл «" +
                                  c.foreign + "»; выберите ключом --learner-dir пустую или новую папку.");
      EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()),
                static_cast<std::ptrdiff_t>(entries_before))
          << "nothing is made in it";
      const ForgetResult forgot = forget_learner_place(folder_, FolderOrigin::chosen);
      EXPECT_NE(forgot.error.find("в ней ничего не стёрто"), std::string::npos) << forgot.error;
      // The question of whether forgetting would be refused can be asked without forgetting, and
      // must give the very sentence that the attempt gives.
      EXPECT_EQ(refusal_to_forget_in(folder_), forgot.error);
      // Both the refused preparation and the refused forgetting have run by now, so this covers
      // the two together, NAME included.
      for (const char* file : c.files) EXPECT_EQ(bytes(folder_ / file), "mine") << file;
    }
  }
}

TEST_F(LearnerPlace, ForgettingAFolderThatIsNotThereDoesNothing) {
  // The fixture has only named the folder, so a missing folder is reported through existed and not
  // as an error.
  const ForgetResult result = forget_learner_place(folder_);
  EXPECT_FALSE(result.existed);
  EXPECT_EQ(result.error, "");
}

}  // namespace
}  // namespace zeft::command
