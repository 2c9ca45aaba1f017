// A folder of this process for the files a harness writes, on a memory file system where there is
// one; removed when the process ends.
#pragma once

#include <filesystem>
#include <string>

namespace zeft::fuzz {

const std::filesystem::path& scratch_folder();

// Writes `bytes` as the whole of `path`.
void put_file(const std::filesystem::path& path, const std::string& bytes);
// The whole of `path`, or an empty string when it cannot be read.
std::string file_bytes(const std::filesystem::path& path);

}  // namespace zeft::fuzz
