#include "platform/web/page_frontend.h"

#include <utility>

namespace zeft::platform {

PageFrontend::PageFrontend(std::filesystem::path directory, const Font& font, DisplayLook look, Programs& programs)
    : display_(screen_, font, look),
      keyboard_(display_),
      speaker_(display_, keyboard_),
      burst_speaker_(speaker_, [this] { return keyboard_.in_flood(); }),
      clock_(time_source_),
      machine_{screen_, keyboard_, burst_speaker_, clock_, programs, std::move(directory), look.monochrome} {
  // The PC beeps when its type-ahead buffer is full: once for a flood.
  keyboard_.on_buffer_full([this] { burst_speaker_.beep(); });
  screen_.select_text_mode();
}

}  // namespace zeft::platform
