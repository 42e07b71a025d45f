// The program's end: the start time, the elapsed-time line and the fatal exit.
#pragma once

#include <string_view>

namespace shell {

extern bool ShellUsed;

void MarkStartTime();
void ShowElapsedTime();
// Removes the hooks and the clock, writes the message and ends with status 0.
[[noreturn]] void FatalExit(std::string_view message);

}  // namespace shell
