// The display asked for by a setting that a learner gives as a word (the window's ZEFT_MONO, the
// page's "mono" in its address): empty or "0" is a colour adapter, "white" a monochrome one in
// white phosphor, anything else a monochrome one in green.
#pragma once

#include <string_view>

#include "platform/vga/cell_colours.h"

namespace zeft::platform {

DisplayLook look_from_setting(std::string_view mono);

}  // namespace zeft::platform
