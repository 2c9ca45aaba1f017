// The durable replacement of a file in the browser: the module's file system lives in memory, so
// the new content is written there (through a temporary file and a rename, as on a disk) and then
// kept in the browser's storage, which survives a reload. The call returns once the storage has
// committed it: the learner record is as safe at each write as on a disk. Content the storage
// already holds from this page's last write is not stored again (the page keeps the learner's
// place before each wait for a key, and it seldom changes between them).
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <system_error>

#include "platform/durable_file.h"
#include "platform/web/browser_bridge.h"

namespace zeft::platform {

DurableResult replace_file_durably(const std::filesystem::path& path, std::string_view content, DurableStep fail_at) {
  const std::filesystem::path temporary = path.parent_path() / ("." + path.filename().string() + ".tmp");
  auto failure = [&](const std::string& what) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return DurableResult{false, path.string() + ": " + what};
  };
  {
    std::ofstream out;
    if (fail_at != DurableStep::create_temporary) {
      out.open(temporary, std::ios::binary | std::ios::trunc);
    }
    if (!out) return DurableResult{false, temporary.string() + ": cannot create a temporary file"};
    if (fail_at == DurableStep::write) return failure("cannot write");
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    out.close();
    if (!out) return failure("cannot write");
  }
  if (fail_at == DurableStep::flush) return failure("cannot flush to the browser's storage");
  std::error_code renamed;
  if (fail_at == DurableStep::rename) return failure("cannot replace");
  std::filesystem::rename(temporary, path, renamed);
  if (renamed) return failure("cannot replace: " + renamed.message());
  static std::map<std::string, std::string> stored;
  const auto last = stored.find(path.string());
  if (last != stored.end() && last->second == content) return DurableResult{};
  std::string error;
  if (!browser::store_file(path.string(), content, error)) {
    stored.erase(path.string());
    return DurableResult{false, path.string() + ": cannot keep in the browser's storage: " + error};
  }
  stored[path.string()] = std::string(content);
  return DurableResult{};
}

}  // namespace zeft::platform
