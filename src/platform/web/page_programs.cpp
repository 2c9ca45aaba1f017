#include "platform/web/page_programs.h"

namespace zeft::platform {

StartResult PagePrograms::start_and_wait(const std::string& name) {
  ++depth_;
  StartResult result = run(name);
  --depth_;
  return result;
}

void PagePrograms::replace(const std::string& name) {
  // A program that catches every exception on its way out (a part program does) swallows this
  // one; the name recorded here still tells run() what comes next.
  replaced_ = name;
  throw ProgramReplaced(name);
}

StartResult PagePrograms::run(const std::string& first) {
  std::string name = first;
  bool replacing = false;
  for (;;) {
    const ProgramEntry entry = find_(name);
    if (!entry) {
      // As on the PC: a replacement by a missing program ends the run with this report.
      return StartResult{replacing, replacing ? 1 : 0, replacing ? "File not found" : name + ": no such program"};
    }
    replaced_.reset();
    int code = 0;
    try {
      code = entry(*this, depth_ > 0);
    } catch (const ProgramReplaced& replaced) {
      replaced_ = replaced.name;
    }
    if (!replaced_) return StartResult{true, code, {}};
    name = *replaced_;
    replacing = true;
  }
}

}  // namespace zeft::platform
