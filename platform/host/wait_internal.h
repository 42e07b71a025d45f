#pragma once

#include <cstdint>

namespace pc::host {

// Sleeps up to timeoutNs or until a descriptor is readable; runs the ready callbacks
// of watched descriptors; tells whether the front end's input is readable.
bool WaitHost(int64_t timeoutNs, int frontFd);

}  // namespace pc::host
