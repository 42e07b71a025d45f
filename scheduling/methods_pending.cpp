// Placeholders until the simulations are in; each returns at once.
#include "scheduling/methods.h"

namespace scheduling {
void RunSpf() {}
void RunFifo() {}
void RunRoundRobin() {}
void RunPriorities() {}
void RunQuantumPriorities() {}
}  // namespace scheduling
