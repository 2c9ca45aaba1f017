// SIGHUP (the terminal that started the course went away), and every other signal whose default
// would end the process (SIGUSR1, SIGALRM, SIGPIPE, ...), ends the run as closing the window does,
// so that the learner's place is kept. SIGINT and SIGTERM already reach the window as SDL's quit
// event; the others are passed on as SIGTERM, since only SDL's own signal handling can wake its
// wait for events.
#pragma once

namespace zeft::platform {

// Passes SIGHUP and the other ending signals on as SIGTERM from now on, when SDL handles SIGTERM
// (its video is started); a signal the process was started with ignored (nohup) stays ignored.
void watch_hangup();

}  // namespace zeft::platform
