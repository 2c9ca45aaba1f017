// The tests' temporary folder, and the whole-file reads and writes the reliability tests make in it.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/temp_folder.h"

namespace zeft::reliability {

using zeft::testing::TempFolder;

inline std::string file_bytes(const std::filesystem::path& path) {
  // A file that cannot be opened reads as an empty string.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void put_file(const std::filesystem::path& path, const std::string& bytes) {
  // The stream is a temporary, so it is flushed and closed before the function returns.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace zeft::reliability
