// The page has no signals that could end the program in the middle of a write: a save needs no
// shield there, and the record reaches the browser's storage whole (browser_storage.cpp).
#include "platform/save_shield.h"

namespace zeft::platform {

SaveShield::SaveShield() = default;
SaveShield::~SaveShield() = default;

}  // namespace zeft::platform
