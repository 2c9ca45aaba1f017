#include "command/learner_place.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/course_files.h"
#include "platform/durable_file.h"

namespace zeft::command {

namespace fs = std::filesystem;

namespace {

constexpr const char* learner_file = platform::learner_file_name;
// The learner file's temporary copies as an earlier version of the course named them; the
// durable replacement's own are platform::durable_temporary_prefix.
const std::string old_learner_file_temporary = std::string(".") + learner_file + ".tmp.";
// This command's temporary links.
constexpr std::string_view link_temporary_suffix = ".link.";

std::string quoted(const fs::path& path) { return "«" + path.string() + "»"; }

bool is_course_name(std::string_view name) {
  if (name == learner_file) return true;
  for (const char* program : course_programs) {
    if (name == program) return true;
  }
  for (const char* data : course_data_files) {
    if (name == data) return true;
  }
  return false;
}

// A temporary file of NAME's replacement, or a temporary link of this command.
bool is_course_temporary(std::string_view name) {
  return name.starts_with(platform::durable_temporary_prefix(learner_file)) ||
         name.starts_with(old_learner_file_temporary) ||
         (name.starts_with(".") && name.find(link_temporary_suffix) != std::string_view::npos);
}

// What a refusal of a chosen folder says of it, and what follows.
struct Unfit {
  const char* verdict;
  const char* consequence;
};
constexpr Unfit unfit_to_start = {"не годится для ученика", "выберите ключом --learner-dir пустую или новую папку."};
constexpr Unfit unfit_to_forget = {"не похожа на папку ученика", "в ней ничего не стёрто."};

// The sentence that refuses a chosen folder unfit to be a learner folder; empty when it is fit.
std::string refusal_of_chosen(int dir, const fs::path& folder, const Unfit& unfit) {
  const std::string foreign = foreign_entry(dir);
  if (foreign.empty()) return {};
  return "Папка " + quoted(folder) + " " + unfit.verdict + ": в ней есть посторонний файл «" + foreign + "»; " +
         unfit.consequence;
}

// The target of the link `name` in `dir`; nullopt with errno set when it is no link or missing.
std::optional<std::string> read_link(int dir, const std::string& name) {
  char buffer[PATH_MAX];
  const ssize_t n = ::readlinkat(dir, name.c_str(), buffer, sizeof buffer);
  if (n < 0) return std::nullopt;
  if (static_cast<std::size_t>(n) == sizeof buffer) {
    errno = ENAMETOOLONG;
    return std::nullopt;
  }
  return std::string(buffer, static_cast<std::size_t>(n));
}

bool is_link(int dir, const char* name) {
  struct stat st {};
  return ::fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
}

// mkdir -p with mode 0700 for every folder it makes; errno of the first failure.
bool make_folders(const fs::path& folder) {
  fs::path prefix;
  for (const fs::path& part : folder) {
    prefix /= part;
    if (part == "/" || part.empty()) continue;
    if (::mkdir(prefix.c_str(), 0700) == 0) continue;
    if (errno != EEXIST) return false;
    struct stat st {};
    if (::stat(prefix.c_str(), &st) != 0) return false;
    if (!S_ISDIR(st.st_mode)) {
      errno = ENOTDIR;
      return false;
    }
  }
  return true;
}

// Makes `name` in `dir` a link to `target`, unless it is one already; an error sentence or empty.
std::string make_link(int dir, const fs::path& folder, const CourseLink& link) {
  const std::string target = link.target.string();
  const std::optional<std::string> now = read_link(dir, link.name);
  if (now && *now == target) return {};
  if (!now && errno == EINVAL) {
    return "В папке ученика " + quoted(folder) + " лежит посторонний файл " + link.name +
           ": уберите его, и курс создаст на его месте ссылку на свою программу или данные.";
  }
  if (!now && errno != ENOENT) {
    return "Не удалось прочесть ссылку " + link.name + " в папке ученика " + quoted(folder) + ": " +
           reason_in_words(errno) + ".";
  }
  // A missing link is made in place; one that points elsewhere (an older installation) is
  // replaced in one rename, so the name never stands empty.
  bool made = false;
  if (!now) {
    made = ::symlinkat(target.c_str(), dir, link.name.c_str()) == 0;
    if (!made && errno == EEXIST) made = true;  // a second start of the course made it meanwhile
  } else {
    const std::string temporary = "." + link.name + std::string(link_temporary_suffix) + std::to_string(::getpid());
    ::unlinkat(dir, temporary.c_str(), 0);
    made = ::symlinkat(target.c_str(), dir, temporary.c_str()) == 0 &&
           ::renameat(dir, temporary.c_str(), dir, link.name.c_str()) == 0;
    if (!made) ::unlinkat(dir, temporary.c_str(), 0);
  }
  if (!made) {
    return "Не удалось создать ссылку " + link.name + " в папке ученика " + quoted(folder) + ": " +
           reason_in_words(errno) + ".";
  }
  const std::optional<std::string> checked = read_link(dir, link.name);
  if (!checked || *checked != target) {
    return "Ссылка " + link.name + " в папке ученика " + quoted(folder) +
           " указывает не туда, куда её создали: проверьте, кто ещё пишет в эту папку.";
  }
  return {};
}

}  // namespace

std::string reason_in_words(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
      return "нет прав на запись";
    case EROFS:
      return "диск только для чтения";
    case ENOTDIR:
      return "на этом месте или на пути к нему лежит файл, а не папка";
    case ENOSPC:
    case EDQUOT:
      return "нет места на диске";
    case ELOOP:
      return "на пути к ней петля из ссылок";
    case ENAMETOOLONG:
      return "слишком длинное имя";
    case ENOENT:
      return "нет такой папки";
    default:
      return std::strerror(error);
  }
}

std::string foreign_entry(int dir) {
  DIR* listing = ::fdopendir(::dup(dir));
  if (listing == nullptr) return {};
  std::string first_foreign;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == ".." || is_course_name(name) || is_course_temporary(name)) continue;
    first_foreign = name;
    break;
  }
  ::closedir(listing);
  // The course's links make it a learner folder, whatever the learner keeps beside them.
  if (!first_foreign.empty()) {
    const std::optional<std::string> launcher = read_link(dir, course_programs[0]);
    if (launcher && fs::path(*launcher).filename() == course_programs[0]) return {};
  }
  return first_foreign;
}

std::string refusal_to_forget_in(const fs::path& folder) {
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return {};
  std::string refusal = refusal_of_chosen(dir, folder, unfit_to_forget);
  ::close(dir);
  return refusal;
}

fs::path default_learner_dir(const char* xdg_state_home, const char* home) {
  if (xdg_state_home != nullptr && fs::path(xdg_state_home).is_absolute()) {
    return (fs::path(xdg_state_home) / "zeft").lexically_normal();
  }
  if (home != nullptr && fs::path(home).is_absolute()) {
    return (fs::path(home) / ".local" / "state" / "zeft").lexically_normal();
  }
  return {};
}

PlaceResult prepare_learner_place(const fs::path& folder, const Installation& installation, FolderOrigin origin) {
  auto failed = [](std::string sentence) { return PlaceResult{-1, std::move(sentence)}; };
  if (!make_folders(folder)) {
    return failed("Не удалось создать папку ученика " + quoted(folder) + ": " + reason_in_words(errno) + ".");
  }
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) {
    return failed("Не удалось открыть папку ученика " + quoted(folder) + ": " + reason_in_words(errno) + ".");
  }
  struct stat st {};
  if (::fstat(dir, &st) != 0 || st.st_uid != ::geteuid()) {
    ::close(dir);
    return failed("Папка ученика " + quoted(folder) +
                  " принадлежит другому пользователю: выберите свою ключом --learner-dir.");
  }
  if (origin == FolderOrigin::chosen) {
    std::string refusal = refusal_of_chosen(dir, folder, unfit_to_start);
    if (!refusal.empty()) {
      ::close(dir);
      return failed(std::move(refusal));
    }
  }
  for (const CourseLink& link : course_links(installation)) {
    std::string error = make_link(dir, folder, link);
    if (!error.empty()) {
      ::close(dir);
      return failed(std::move(error));
    }
  }
  return PlaceResult{dir, {}};
}

ForgetResult forget_learner_place(const fs::path& folder, FolderOrigin origin) {
  ForgetResult result;
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) {
    if (errno != ENOENT) {
      result.existed = true;
      result.error = "Не удалось открыть папку ученика " + quoted(folder) + ": " + reason_in_words(errno) + ".";
    }
    return result;
  }
  result.existed = true;
  if (origin == FolderOrigin::chosen) {
    result.error = refusal_of_chosen(dir, folder, unfit_to_forget);
    if (!result.error.empty()) {
      ::close(dir);
      return result;
    }
  }

  std::vector<std::string> doomed = {learner_file};
  for (const char* name : course_programs) {
    if (is_link(dir, name)) doomed.emplace_back(name);
  }
  for (const char* name : course_data_files) {
    if (is_link(dir, name)) doomed.emplace_back(name);
  }
  if (DIR* listing = ::fdopendir(::dup(dir))) {
    while (const dirent* entry = ::readdir(listing)) {
      const std::string_view name = entry->d_name;
      // A temporary link is removed only as a link: a file of the user's of such a name stays.
      const bool own_temporary =
          is_course_temporary(name) &&
          (name.find(link_temporary_suffix) == std::string_view::npos || is_link(dir, entry->d_name));
      if (own_temporary) doomed.emplace_back(name);
    }
    ::closedir(listing);
  }
  for (const std::string& name : doomed) {
    if (::unlinkat(dir, name.c_str(), 0) != 0 && errno != ENOENT && result.error.empty()) {
      result.error =
          "Не удалось стереть " + name + " в папке ученика " + quoted(folder) + ": " + reason_in_words(errno) + ".";
    }
  }
  ::close(dir);
  // Anything else in the folder is the user's own: the folder stays then.
  if (result.error.empty()) ::rmdir(folder.c_str());
  return result;
}

}  // namespace zeft::command
