// The run's output files (screen log, tone log, WAV file, standard output): the first
// write that fails is remembered and told, with status 2, once the run has ended.
#pragma once

#include <cstdio>
#include <string>

namespace pc::core {

// What each output is called in the message: its setting, or "standard output".
std::string ScreenLogName();
std::string ToneLogName();

// After writing to f (and flushing it): remembers the first failure.
void CheckWritten(std::FILE* f, const std::string& name);
// Flushes f, closes it unless it is standard output, and checks both.
void CloseChecked(std::FILE* f, const std::string& name);
// A failure found by an output that does its own writing (the WAV file).
void NoteWriteFailure(const std::string& message);
// With everything given back: a remembered failure is printed and ends the process
// with status 2; without one this returns.
void EndIfWriteFailed();

}  // namespace pc::core
