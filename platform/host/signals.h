// The host's signals: a program stopped, continued or killed from outside still gives
// the host back (the restorers of restore.h) before it goes.
#pragma once

namespace pc::host {

// Installs the handlers for every signal whose default ends the process (restore, then
// re-raise), SIGTSTP (give the terminal back, then stop) and SIGCONT (set up again);
// SIGXFSZ is ignored. The callbacks run in the signal handler.
void InstallSignalHandlers(void (*emergency)(), void (*stopping)(), void (*resumed)());

}  // namespace pc::host
