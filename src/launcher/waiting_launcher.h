// Whether another launcher already waits for this very process. Part 2 hands back by replacing
// itself with the launcher, inside the process that the first launcher started and still waits
// for; a launcher that started yet another child there would add one waiting process to the
// session with every round trip from part 1 to part 2 and back. Such a launcher replaces itself
// with part 1 instead, and the first launcher goes on waiting for the same process.
#pragma once

namespace zeft::launcher {

// The setting through which a launcher tells the programs it starts its process id.
inline constexpr const char* launcher_pid_setting = "ZEFT_LAUNCHER_PID";

// True when the parent of this process is the launcher that marked it: the setting names the
// parent, and the parent runs this same launcher program.
bool launcher_waits_above();
// Marks the programs this launcher starts as its own.
void mark_as_launcher();

}  // namespace zeft::launcher
