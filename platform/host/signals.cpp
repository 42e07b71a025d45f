// Signals that end the process give the terminal and devices back first, then end it
// the way the signal would have; SIGCONT sets the terminal up again after a stop.
#include <errno.h>
#include <signal.h>

#include "platform/host/restore.h"

namespace pc::host {

namespace {

constexpr int kFatal[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGABRT, SIGBUS};

void (*gEmergency)() = nullptr;
void (*gResumed)() = nullptr;
volatile sig_atomic_t gRestoring = 0;

void OnFatal(int sig) {
  // A second fatal signal during the restore (or a fault inside it) ends at once: the
  // handler was reset to the default action on entry.
  if (!gRestoring) {
    gRestoring = 1;
    if (gEmergency) gEmergency();
  }
  signal(sig, SIG_DFL);
  raise(sig);
}

void OnContinue(int) {
  int saved = errno;
  if (gResumed) gResumed();
  errno = saved;
}

}  // namespace

void InstallSignalHandlers(void (*emergency)(), void (*resumed)()) {
  gEmergency = emergency;
  gResumed = resumed;
  struct sigaction sa {};
  sa.sa_handler = OnFatal;
  sigemptyset(&sa.sa_mask);
  for (int sig : kFatal) sigaddset(&sa.sa_mask, sig);
  // SA_NODEFER lets the re-raised signal act while still inside the handler; the
  // others stay blocked so they cannot interrupt the restore.
  sa.sa_flags = SA_RESETHAND | SA_NODEFER;
  for (int sig : kFatal) {
    sigset_t self = sa.sa_mask;
    sigdelset(&self, sig);
    struct sigaction one = sa;
    one.sa_mask = self;
    sigaction(sig, &one, nullptr);
  }
  struct sigaction cont {};
  cont.sa_handler = OnContinue;
  sigemptyset(&cont.sa_mask);
  cont.sa_flags = SA_RESTART;
  sigaction(SIGCONT, &cont, nullptr);
}

}  // namespace pc::host
