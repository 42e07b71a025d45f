// Minimal signal handling until the terminal front end brings its own.
#include <csignal>
#include <initializer_list>

#include "platform/host/restore.h"

namespace pc::host {
namespace {
void (*g_emergency)() = nullptr;
void OnFatal(int sig) {
  if (g_emergency) g_emergency();
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}
}  // namespace

void InstallSignalHandlers(void (*emergency)(), void (*)()) {
  g_emergency = emergency;
  for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGABRT, SIGBUS}) std::signal(s, OnFatal);
}
}  // namespace pc::host
