// Playing a part program on the headless machine with a key script: the part's own start-up and
// the engine's frame loop, on a scratch copy of the course folder, so that neither the course's
// learner file nor the machine's clock nor any other program is touched. What the learner would
// see and hear is written out as text: every frame visited with the keys taken and the sounds made
// there, a hand-over or the end of the script, the final screen (or every screen) and the learner
// file at the end.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

namespace zeft::course {

struct PlayRequest {
  std::filesystem::path course;  // the folder with the data files (and perhaps NAME)
  int part = 1;
  std::string keys;                                   // the key script
  std::optional<std::filesystem::path> learner_file;  // NAME to start from; else the course's own
  bool every_screen = false;                          // the screen before every key, not only the final one
  bool monochrome_adapter = false;
};

// Returns 0 when the run went as far as the script took it, 1 when the course data could not be
// read, 2 when the key script is malformed (reported on `err`).
int play(const PlayRequest& request, std::ostream& out, std::ostream& err);

}  // namespace zeft::course
