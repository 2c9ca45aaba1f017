// Screens that show every look the window must get right: the 16 colours and 8 backgrounds, the
// line-drawing characters beside ones that are not, every glyph of the code page, blinking text,
// the cursor and the border; and the monochrome attributes.
#pragma once

#include "platform/text_screen.h"

namespace zeft::platform {

TextScreen colour_fixture_screen();
TextScreen monochrome_fixture_screen();

}  // namespace zeft::platform
