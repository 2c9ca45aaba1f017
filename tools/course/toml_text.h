// Text as the lesson sources write it: the one quoting rule of every string the course tool writes.
#pragma once

#include <string>
#include <string_view>

namespace zeft::course {

// A TOML basic string that reads back as `utf8`: quotes and backslashes escaped, a line end as
// "\n", other control characters and DEL as "\uXXXX".
std::string toml_string(std::string_view utf8);

}  // namespace zeft::course
