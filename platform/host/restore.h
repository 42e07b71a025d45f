// One path that gives back everything the program took from the host (terminal,
// audio, serial settings, keyboard LEDs), on a normal end, an error or a signal.
#pragma once

namespace pc::host {

void AddRestorer(void (*restore)());
// Runs every restorer once, newest first. Safe to call twice.
void RestoreAll();
// Installs the handlers for SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGABRT,
// SIGBUS (restore, then re-raise) and SIGCONT (set up again).
void InstallSignalHandlers(void (*emergency)(), void (*resumed)());

}  // namespace pc::host
