// SIGHUP (the terminal that started the course went away), and every other signal whose default
// would end the process (SIGUSR1, SIGALRM, SIGPIPE, ...), ends the run as closing the window does,
// so that the learner's place is kept. SIGINT and SIGTERM already reach the window as SDL's quit
// event; the others are passed on as SIGTERM, since only SDL's own signal handling can wake its
// wait for events. A crash signal sent from outside (kill -QUIT) does the same, and the program
// then ends by it; one the program caused itself (a fault, abort) is a crash, and writes nothing.
#pragma once

namespace zeft::platform {

// Passes SIGHUP, the other ending signals and the crash signals sent from outside on as SIGTERM
// from now on, when SDL handles SIGTERM (its video is started); a signal the process was started
// with ignored (nohup) stays ignored.
void watch_hangup();

}  // namespace zeft::platform
