// Host descriptors that end a sleep of the virtual PC (terminal input, serial line).
#pragma once

namespace pc::host {

// ready() runs at a safe point when fd becomes readable (or hangs up).
void WatchFd(int fd, void (*ready)());
void UnwatchFd(int fd);

}  // namespace pc::host
