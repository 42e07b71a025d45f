#include <algorithm>
#include <string>
#include <vector>

#include "dispatcher/comparison.h"
#include "dispatcher/program.h"
#include "platform/machine.h"

int main(int argc, char** argv) {
  pc::ProgramInfo info = {"dispatcher", "1.0", "despachador de procesos: los cinco métodos de planificación, línea a línea",
                          "| --comparar [--procesos] [--csv] [--gantt] [--svg ARCHIVO]"};
  info.batchSwitch = "--comparar";
  pc::Boot(argc, argv, info);
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (std::find(args.begin(), args.end(), "--comparar") != args.end()) pc::Shutdown(dispatcher::RunComparison(args));
  dispatcher::RunDispatcher();
  pc::Shutdown(0);
}
