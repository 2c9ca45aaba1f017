// A learner record is written whole or not at all: while a SaveShield lives, the signals that
// would end the program (closing the terminal, a kill, ...) wait, and they are taken as soon as
// the last shield goes. Shields nest.
#pragma once

namespace zeft::platform {

class SaveShield {
 public:
  SaveShield();
  ~SaveShield();
  SaveShield(const SaveShield&) = delete;
  SaveShield& operator=(const SaveShield&) = delete;
};

}  // namespace zeft::platform
