// One path that gives back everything the program took from the host (terminal,
// audio, serial settings, keyboard LEDs), on a normal end, an error or a signal.
#pragma once

namespace pc::host {

void AddRestorer(void (*restore)());
// Runs every restorer once, newest first. Safe to call twice.
void RestoreAll();
// Installs the handlers for SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGABRT,
// SIGBUS (restore, then re-raise), SIGTSTP (give the terminal back, then stop) and
// SIGCONT (set up again). The callbacks run in the signal handler.
void InstallSignalHandlers(void (*emergency)(), void (*stopping)(), void (*resumed)());

}  // namespace pc::host
