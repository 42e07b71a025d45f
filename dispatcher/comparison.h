// dispatcher --comparar: its five methods on one workload, headless at virtual speed
// through its own simulations, and the report of their figures.
#pragma once

#include <string>
#include <vector>

namespace dispatcher {

// Returns the exit status.
int RunComparison(const std::vector<std::string>& args);

}  // namespace dispatcher
