/*
 * Logs each start and replacement by name; a start hands back the preset result, a replacement
 * never returns.
 */
#include "platform/headless/recording_programs.h"

namespace zeft::platform {

StartResult RecordingPrograms::start_and_wait(const std::string& name) {
  started_.push_back(name);
  return next_start_;
}

void RecordingPrograms::replace(const std::string& name) {
  replaced_by_.push_back(name);
  throw ProgramReplaced(name);
}

}  // namespace zeft::platform
