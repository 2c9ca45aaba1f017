// The learner's own folder: NAME (the learner file, written by the part programs) beside links to
// the installed programs and course data, so that the programs find each other and their data in
// their working folder exactly as they do in the build's course folder.
#pragma once

#include <filesystem>
#include <string>

#include "command/installation.h"

namespace zeft::command {

// $XDG_STATE_HOME/zeft, or $HOME/.local/state/zeft when XDG_STATE_HOME is unset, empty or
// relative (as the XDG base directory rules say); empty when neither gives an absolute folder.
// Null pointers stand for unset variables.
std::filesystem::path default_learner_dir(const char* xdg_state_home, const char* home);

struct PlaceResult {
  int folder_fd = -1;  // the learner's folder, open; -1 on failure
  std::string error;   // one sentence, when it failed
};

// Creates the folder (and its missing parents) with mode 0700 when it is missing, makes sure it
// belongs to this user, and makes every course link in it, replacing a link that points
// elsewhere. A file of a link's name that is not a link is left alone and reported.
PlaceResult prepare_learner_place(const std::filesystem::path& folder, const Installation& installation);

struct ForgetResult {
  bool existed = false;
  std::string error;  // one sentence, when something could not be removed
};

// Removes what the course keeps in the folder (NAME, its temporary copies, the course links),
// then the folder itself when nothing else is left in it.
ForgetResult forget_learner_place(const std::filesystem::path& folder);

// errno in words, as the end of a Russian sentence.
std::string reason_in_words(int error);

}  // namespace zeft::command
