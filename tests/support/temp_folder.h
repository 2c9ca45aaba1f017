// A fresh folder for one test, under the system's temporary folder and named after `label`,
// removed with everything in it when the object goes (permissions given back first, so a test
// that took them away leaves nothing behind).
#pragma once

#include <filesystem>
#include <string>

namespace zeft::testing {

class TempFolder {
 public:
  explicit TempFolder(const std::string& label = "zeft-test");
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace zeft::testing
