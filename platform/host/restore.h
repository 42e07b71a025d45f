// One path that gives back everything the program took from the host (terminal,
// audio, serial settings, keyboard LEDs), on a normal end, an error or a signal.
#pragma once

namespace pc::host {

void AddRestorer(void (*restore)());
// Runs every restorer once, newest first. Safe to call twice.
void RestoreAll();
// Installs the handlers for every signal whose default ends the process (restore, then
// re-raise), SIGTSTP (give the terminal back, then stop) and SIGCONT (set up again);
// SIGXFSZ is ignored. The callbacks run in the signal handler.
void InstallSignalHandlers(void (*emergency)(), void (*stopping)(), void (*resumed)());

}  // namespace pc::host
