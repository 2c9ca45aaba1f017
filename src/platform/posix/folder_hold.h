// The course folder held for the whole run, so that a second run in the same folder (a second
// terminal, a second `zeft`) is refused instead of ending with the last writer's place. The hold
// is the kernel's advisory lock (flock) on the folder itself: no lock file is made, and the lock
// goes with the last process that holds it, a run killed outright included.
//
// The lock belongs to one open file description of the folder, which the programs of a run hand on
// to each other: it is opened without close-on-exec, so the programs a launcher starts and the
// programs that replace them inherit it, and its number travels in ZEFT_FOLDER_LOCK. Whoever starts
// the run first (zeft, the launcher, or a part program started by hand) takes the lock; the
// programs after it find the setting and hold the same description, which the kernel lets them.
#pragma once

namespace zeft::platform {

inline constexpr const char* folder_lock_setting = "ZEFT_FOLDER_LOCK";

enum class FolderHold {
  held,    // this run holds the folder now
  in_use,  // another run holds it
  unheld,  // the folder cannot be locked (a file system without locks): the run goes on unguarded
};

// Holds `folder` for this process and every program it starts or becomes: through the description
// that ZEFT_FOLDER_LOCK names when that is this folder's, or through a new one, whose number the
// setting then names. Two or three system calls; no wait.
FolderHold hold_folder(const char* folder);

// What a run says when the folder is in use, in one sentence.
inline constexpr const char* folder_in_use_sentence =
    "Курс уже идёт в другом окне или терминале (в той же папке): закончите там занятие клавишей F10 "
    "и запустите курс снова.";

}  // namespace zeft::platform
