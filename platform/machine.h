// Start and end of a program on the virtual PC.
#pragma once

namespace pc {

struct ProgramInfo {
  const char* name;     // "kelvarno"
  const char* version;  // "1.0"
  const char* summary;  // one line for --help
  const char* usage;    // arguments, for --help ("[NO_RATON]")
  bool usesCom1 = false;  // open COM1 (PC_COM1) before the screen is taken
  // The switches that make the run a batch one, separated by blanks ("--comparar
  // --ejercicio"): headless on the virtual clock, silent, with no screen log; the program
  // drives its own scripted user (platform/batch.h) and prints its report.
  const char* batchSwitch = nullptr;
};

// Reads the settings, answers --help and --version, brings up the front end, video
// mode, clock, keyboard and mouse. Returns when the program should run; on a bad
// setting prints one line and exits with status 2.
void Boot(int argc, char** argv, const ProgramInfo& info);

// Ends the program: last dump, front end and host devices restored. Same as dos::Exit.
[[noreturn]] void Shutdown(int status);

}  // namespace pc
