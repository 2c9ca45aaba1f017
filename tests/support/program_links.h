// The real programs in a test's own folder, linked from the folder the build made: they find each
// other and their data files in the current folder, as on the PC.
#pragma once

#include <filesystem>
#include <initializer_list>

namespace zeft::testing {

inline void link_programs(const std::filesystem::path& built, const std::filesystem::path& folder,
                          std::initializer_list<const char*> programs) {
  for (const char* program : programs) std::filesystem::create_symlink(built / program, folder / program);
}

}  // namespace zeft::testing
