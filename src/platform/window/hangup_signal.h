// SIGHUP (the terminal that started the course went away) ends the run as closing the window
// does, so that the learner's place is kept. SIGINT and SIGTERM already reach the window as SDL's
// quit event; SIGHUP is passed on as SIGTERM, since only SDL's own signal handling can wake its
// wait for events.
#pragma once

namespace zeft::platform {

// Passes SIGHUP on as SIGTERM from now on, when SDL handles SIGTERM (its video is started) and
// the process was not started with SIGHUP ignored (nohup).
void watch_hangup();

}  // namespace zeft::platform
