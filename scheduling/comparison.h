// kelvarno's batch runs of its five scheduling methods: the comparison (--comparar), the
// timelines of a trace file (--gantt FILE) and the graded exercise (--ejercicio).
#pragma once

#include <string>
#include <vector>

namespace scheduling {

// Each takes the program's arguments and returns the exit status.
int RunComparison(const std::vector<std::string>& args);
int DrawTraceFile(const std::vector<std::string>& args);
int RunExercise(const std::vector<std::string>& args);

}  // namespace scheduling
