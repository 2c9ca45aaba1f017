// Golden screens: a screen dump compared with a file under tests/part1/golden/. With
// ZEFT_UPDATE_GOLDEN=1 in the environment the file is written instead and the check passes.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/text_screen.h"

namespace zeft::part1::testing {

::testing::AssertionResult matches_golden(const platform::TextScreen& screen, const std::string& name);

}  // namespace zeft::part1::testing
