// A batch run (ProgramInfo::batchSwitch): the program is its own scripted user and
// prints a report instead of showing screens.
#pragma once

#include <string_view>

namespace course::batch {

bool Active();
// Replaces what is left of the scripted user's steps (the PC_KEYS steps).
void Follow(std::string_view script);
// Text of the report, to standard output.
void Print(std::string_view text);

}  // namespace course::batch
