// Sleeping on the host: one ppoll over the front end's input and the watched
// descriptors (serial line), bounded by the next moment the virtual PC has work.
#include "platform/host/wait.h"

#include <poll.h>
#include <time.h>

#include <vector>

#include "platform/host/wait_internal.h"

namespace pc::host {
namespace {

struct Watch {
  int fd;
  void (*ready)();
};
std::vector<Watch> g_watches;

}  // namespace

void WatchFd(int fd, void (*ready)()) {
  UnwatchFd(fd);
  g_watches.push_back({fd, ready});
}

void UnwatchFd(int fd) {
  for (size_t i = 0; i < g_watches.size(); ++i)
    if (g_watches[i].fd == fd) {
      g_watches.erase(g_watches.begin() + long(i));
      return;
    }
}

bool WaitHost(int64_t timeoutNs, int frontFd) {
  std::vector<pollfd> fds;
  if (frontFd >= 0) fds.push_back({frontFd, POLLIN, 0});
  for (auto& w : g_watches) fds.push_back({w.fd, POLLIN, 0});
  if (timeoutNs < 0) timeoutNs = 0;
  timespec ts{time_t(timeoutNs / 1000000000), long(timeoutNs % 1000000000)};
  int n = ppoll(fds.data(), fds.size(), &ts, nullptr);
  if (n <= 0) return false;
  bool front = false;
  size_t base = 0;
  if (frontFd >= 0) {
    front = fds[0].revents != 0;
    base = 1;
  }
  // Copy first: a ready callback may unwatch its descriptor.
  std::vector<Watch> ready;
  for (size_t i = base; i < fds.size(); ++i)
    if (fds[i].revents) ready.push_back(g_watches[i - base]);
  for (auto& w : ready) w.ready();
  return front;
}

}  // namespace pc::host
