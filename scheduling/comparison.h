// kelvarno --comparar: one workload through the five methods, headless at virtual
// speed through the simulations themselves, and one table of their figures.
#pragma once

namespace scheduling {

// Runs the five methods and prints the table (CSV with csv); the run is a batch one.
void RunComparison(bool csv);

}  // namespace scheduling
