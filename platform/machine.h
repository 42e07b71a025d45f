// Start and end of a program on the virtual PC.
#pragma once

#include "platform/command_line.h"

namespace pc {

struct ProgramInfo {
  CommandLine line;       // name, version, arguments and settings
  bool usesCom1 = false;  // open COM1 (PC_COM1) before the screen is taken
  // A switch that makes the run a batch one (kelvarno --comparar): headless on the
  // virtual clock, silent, with no screen log; the program drives its own scripted user
  // (platform/batch.h) and prints its report.
  const char* batchSwitch = nullptr;
};

// Reads the command line (platform/command_line.h) and the settings, brings up the front end, video
// mode, clock, keyboard and mouse. Returns when the program should run; on a bad
// setting prints one line and exits with status 2.
void Boot(int argc, char** argv, const ProgramInfo& info);

// Ends the program: last dump, front end and host devices restored. Same as dos::Exit.
[[noreturn]] void Shutdown(int status);

}  // namespace pc
