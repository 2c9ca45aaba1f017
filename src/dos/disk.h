// A 360 KB diskette as DOS sees it: a volume label, a root directory of 112 entries, and 354 data
// clusters of 1 KB that files and subdirectories use up. What is free is always computed from the
// entries, so it cannot drift from what the disk holds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dos/file_name.h"

namespace zeft::dos {

// A directory entry's date and time, packed as DOS stores them.
struct Stamp {
  std::uint16_t date = (0 << 9) | (1 << 5) | 1;  // bits 9-15 year - 1980, 5-8 month, 0-4 day
  std::uint16_t time = 0;                        // bits 11-15 hour, 5-10 minute, 0-4 seconds / 2
  static Stamp of(int year, int month, int day, int hour, int minute, int second);
  int year() const { return 1980 + (date >> 9); }
  int month() const { return (date >> 5) & 15; }
  int day() const { return date & 31; }
  int hour() const { return time >> 11; }
  int minute() const { return (time >> 5) & 63; }
  friend bool operator==(const Stamp&, const Stamp&) = default;
};

struct Entry {
  FileName name;
  bool directory = false;
  std::string data;                           // a file's bytes
  std::optional<std::string> program_answer;  // a program the lesson placed: what it prints
  Stamp stamp;
  std::vector<Entry> children;  // a directory's entries, in directory order

  std::uint32_t size() const { return directory ? 0 : static_cast<std::uint32_t>(data.size()); }
  Entry* find(const FileName& child);
  const Entry* find(const FileName& child) const;
  friend bool operator==(const Entry&, const Entry&) = default;
};

class Disk {
 public:
  static constexpr int cluster_bytes = 1024;
  static constexpr int data_clusters = 354;
  static constexpr int root_entries = 112;
  static constexpr int entries_per_cluster = cluster_bytes / 32;
  // The longest directory path DOS keeps (without the drive and the first '\').
  static constexpr std::size_t max_path_chars = 63;

  Disk() { root_.directory = true; }

  std::string label;  // up to 11 characters; empty: no label
  Entry& root() { return root_; }
  const Entry& root() const { return root_; }

  int used_clusters() const;
  std::int64_t bytes_free() const { return static_cast<std::int64_t>(free_clusters()) * cluster_bytes; }
  static int clusters_for(std::uint64_t bytes) { return static_cast<int>((bytes + cluster_bytes - 1) / cluster_bytes); }
  // Clusters a subdirectory takes for this many entries of its own ("." and ".." come on top).
  static int directory_clusters(std::size_t children);
  // The clusters a directory must grow by to take one more entry (0 or 1); nullopt when it cannot
  // take one: every root slot is used (the label takes one). `is_root` tells which `dir` is.
  std::optional<int> growth_for_new_entry(const Entry& dir, bool is_root) const;
  int free_clusters() const { return data_clusters - used_clusters(); }

  friend bool operator==(const Disk&, const Disk&) = default;

 private:
  Entry root_;
};

}  // namespace zeft::dos
