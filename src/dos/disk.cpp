/*
 * Packs time stamps and works out the clusters that a disk's entries take. Usage is summed over
 * the whole tree on each call, so a change to the entries needs no counter updated;
 * growth_for_new_entry tells beforehand what one more entry costs.
 */
#include "dos/disk.h"

namespace zeft::dos {
namespace {

int clusters_below(const Entry& dir) {
  int total = 0;
  for (const Entry& e : dir.children) {
    total +=
        e.directory ? Disk::directory_clusters(e.children.size()) + clusters_below(e) : Disk::clusters_for(e.size());
  }
  return total;
}

}  // namespace

Stamp Stamp::of(int year, int month, int day, int hour, int minute, int second) {
  Stamp s;
  // Seven bits hold 1980 to 2107, so years outside are clamped; the other fields are masked.
  const int y = year < 1980 ? 0 : (year > 2107 ? 127 : year - 1980);
  s.date = static_cast<std::uint16_t>((y << 9) | ((month & 15) << 5) | (day & 31));
  s.time = static_cast<std::uint16_t>(((hour & 31) << 11) | ((minute & 63) << 5) | ((second / 2) & 31));
  return s;
}

Entry* Entry::find(const FileName& child) {
  for (Entry& e : children) {
    if (e.name == child) return &e;
  }
  return nullptr;
}

const Entry* Entry::find(const FileName& child) const { return const_cast<Entry*>(this)->find(child); }

int Disk::directory_clusters(std::size_t children) {
  // "." and ".." take slots too: 30 children fit one cluster, 31 need two.
  const std::size_t slots = children + 2;
  return static_cast<int>((slots + entries_per_cluster - 1) / entries_per_cluster);
}

int Disk::used_clusters() const { return clusters_below(root_); }

std::optional<int> Disk::growth_for_new_entry(const Entry& dir, bool is_root) const {
  if (is_root) {
    if (dir.children.size() + (label.empty() ? 0 : 1) >= root_entries) return std::nullopt;
    return 0;
  }
  return directory_clusters(dir.children.size() + 1) - directory_clusters(dir.children.size());
}

}  // namespace zeft::dos
