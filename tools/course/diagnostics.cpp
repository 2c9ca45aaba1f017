/*
 * Collects errors and warnings in the order they are reported and prints them one to a line.
 * print() keeps the stored order, so sort() has to come first where source order is wanted.
 */
#include "diagnostics.h"

#include <algorithm>
#include <ostream>

namespace zeft::course {

void Diagnostics::error(const SourcePlace& place, std::string message) {
  items_.push_back({Severity::error, place, std::move(message)});
}

void Diagnostics::warning(const SourcePlace& place, std::string message) {
  items_.push_back({Severity::warning, place, std::move(message)});
}

int Diagnostics::error_count() const {
  return static_cast<int>(
      std::count_if(items_.begin(), items_.end(), [](const Diagnostic& d) { return d.severity == Severity::error; }));
}

int Diagnostics::warning_count() const { return static_cast<int>(items_.size()) - error_count(); }

void Diagnostics::sort() {
  std::stable_sort(items_.begin(), items_.end(), [](const Diagnostic& a, const Diagnostic& b) {
    if (a.place.file != b.place.file) return a.place.file < b.place.file;
    return a.place.line < b.place.line;
  });
}

// Without a file the program's name stands in, and a line of 0 is left out: "a.toml:12: error:
// ..." against "zeft-course: error: ...".
std::string format(const Diagnostic& d) {
  std::string out = d.place.file.empty() ? std::string("zeft-course") : d.place.file;
  if (d.place.line > 0) out += ":" + std::to_string(d.place.line);
  out += d.severity == Severity::error ? ": error: " : ": warning: ";
  out += d.message;
  return out;
}

void Diagnostics::print(std::ostream& out) const {
  for (const Diagnostic& d : items_) out << format(d) << '\n';
}

}  // namespace zeft::course
