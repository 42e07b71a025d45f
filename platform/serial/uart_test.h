// In-process tests of COM1: a connected socket (one end of a socketpair) stands for the
// line, as a TCP peer would.
#pragma once

namespace pc::uart::test {

// Takes fd as the line; Close() gives it back.
void Attach(int fd);

}  // namespace pc::uart::test
