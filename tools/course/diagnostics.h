// Errors and warnings about course sources, each tied to a file and a line, collected so that one
// run reports every problem at once.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace zeft::course {

// Where something was written: a file and a 1-based line (0 when the line is unknown).
struct SourcePlace {
  std::string file;
  int line = 0;
  friend bool operator==(const SourcePlace&, const SourcePlace&) = default;
};

enum class Severity { error, warning };

struct Diagnostic {
  Severity severity = Severity::error;
  SourcePlace place;
  std::string message;
};

class Diagnostics {
 public:
  void error(const SourcePlace& place, std::string message);
  void warning(const SourcePlace& place, std::string message);

  const std::vector<Diagnostic>& all() const { return items_; }
  int error_count() const;
  int warning_count() const;
  bool has_errors() const { return error_count() > 0; }
  // Sorted by file and line, errors and warnings interleaved as they appear in the sources.
  void sort();
  // One line each: "file:line: error: message" or "file:line: warning: message".
  void print(std::ostream& out) const;

 private:
  std::vector<Diagnostic> items_;
};

std::string format(const Diagnostic& d);

}  // namespace zeft::course
