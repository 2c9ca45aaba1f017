/*
 * Wires the parts into one Machine and moves the manual clock on by poll_period microseconds per
 * poll spent.
 */
#include "platform/headless/headless_machine.h"

namespace zeft::platform {

HeadlessMachine::HeadlessMachine(std::filesystem::path directory, bool monochrome_adapter)
    : machine_{screen_, keyboard_, speaker_, clock_, programs_, std::move(directory), monochrome_adapter} {
  keyboard_.on_time_passed([this](long polls) { time_.advance_us(polls * poll_period.count()); });
}

}  // namespace zeft::platform
