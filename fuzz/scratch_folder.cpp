/*
 * Gives one process a directory for its scratch files, with helpers that write and read whole
 * files in binary, so bytes pass unchanged. The first call of scratch_folder creates the
 * directory, and later calls return that same path. Failing to create it or to open a file for
 * writing ends in broken.
 */
#include "scratch_folder.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

#include "harnesses.h"

namespace zeft::fuzz {

namespace {

// The process id keeps processes running side by side apart: id 4321 gives zeft-fuzz-4321. A
// folder already there is no error and is used again.
std::filesystem::path make_folder() {
  std::error_code ec;
  std::filesystem::path base = "/dev/shm";
  if (!std::filesystem::is_directory(base, ec)) base = std::filesystem::temp_directory_path();
  std::filesystem::path folder = base / ("zeft-fuzz-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder, ec);
  if (ec) broken("no scratch folder can be made");
  return folder;
}

void remove_folder() {
  std::error_code ec;
  std::filesystem::remove_all(scratch_folder(), ec);
}

}  // namespace

const std::filesystem::path& scratch_folder() {
  static const std::filesystem::path folder = [] {
    auto made = make_folder();
    std::atexit(remove_folder);
    return made;
  }();
  return folder;
}

void put_file(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) broken("a scratch file cannot be written");
}

std::string file_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace zeft::fuzz
