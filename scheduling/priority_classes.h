// What priorities and quantum with priorities share: the classes A, M and B drawn for
// every process, their announcement, and the passes that serve the processes.
#pragma once

#include <cstdint>

#include "scheduling/frame.h"

namespace scheduling {

enum ServicePass : int { kPassA = 0, kPassM = 1, kRounds = 2, kPasses = 3 };

extern int Priorities[kProcesses + 1];

// Random(3) for each process in order.
void DrawPriorities();
// Each process's time with " Nuevo", a pause, then its class in the CPU panel and on
// the bottom line.
bool AnnounceProcesses(uint16_t pauseMs);

using FinishedTest = bool (*)(int process);
using TurnAction = bool (*)(ServicePass pass, int process);
// One pass over processes 1 to 5: the marks (and with clearFields the two fields) are
// cleared before each, and those the pass serves take their turn.
bool RunPass(ServicePass pass, FinishedTest finished, TurnAction turn, bool clearFields = false);

}  // namespace scheduling
