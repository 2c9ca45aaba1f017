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

// Where the learner folder comes from: the course's own folder under the user's state folder,
// named for it, or one chosen with --learner-dir, which must be fit to be a learner folder.
enum class FolderOrigin { course_own, chosen };

struct PlaceResult {
  int folder_fd = -1;  // the learner's folder, open; -1 on failure
  std::string error;   // one sentence, when it failed
};

// Creates the folder (and its missing parents) with mode 0700 when it is missing, makes sure it
// belongs to this user and, when it was chosen, that it is fit to be a learner folder, and makes
// every course link in it, replacing a link that points elsewhere. A file of a link's name that is
// not a link is left alone and reported.
PlaceResult prepare_learner_place(const std::filesystem::path& folder, const Installation& installation,
                                  FolderOrigin origin = FolderOrigin::course_own);

// Whether the open folder `dir` may be a learner folder: it holds nothing but what the course keeps
// there (an empty folder, one the course made, one given a NAME to start with), or it holds the
// course's links already (a learner folder, with the learner's own files beside them). The name of
// the first entry that stands in the way, or empty.
std::string foreign_entry(int dir);

// For `zeft --forget` in a chosen folder, before it asks: the sentence that refuses the folder when
// it is unfit to be a learner folder (nothing is removed then); empty when it is fit.
std::string refusal_to_forget_in(const std::filesystem::path& folder);

struct ForgetResult {
  bool existed = false;
  std::string error;  // one sentence, when something could not be removed
};

// Removes what the course keeps in the folder (NAME, its temporary copies, the course links),
// then the folder itself when nothing else is left in it. A chosen folder unfit to be a learner
// folder is refused and left as it is.
ForgetResult forget_learner_place(const std::filesystem::path& folder, FolderOrigin origin = FolderOrigin::course_own);

// errno in words, as the end of a Russian sentence.
std::string reason_in_words(int error);

}  // namespace zeft::command
