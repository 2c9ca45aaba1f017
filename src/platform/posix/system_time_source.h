// The machine's own local time, read (never set) for the course clock.
#pragma once

#include "platform/course_clock.h"

namespace zeft::platform {

class SystemTimeSource : public TimeSource {
 public:
  std::int64_t now_local_ms() override;
};

}  // namespace zeft::platform
