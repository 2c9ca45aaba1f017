// The exit codes of a part program (a hand-over does not return at all). The launcher reads them
// and, as on the PC, does not pass them on; `zeft` hears of them from the launcher.
#pragma once

namespace zeft::engine {

inline constexpr int exit_ended = 0;           // the run was asked to end; the place is kept
inline constexpr int exit_no_frontend = 2;     // no terminal or window to run on
inline constexpr int exit_course_error = 3;    // bad or missing course data, NAME unwritable, the folder in use
inline constexpr int exit_internal_error = 4;  // a fault of the program itself

}  // namespace zeft::engine
