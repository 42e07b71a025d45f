#include <algorithm>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "scheduling/comparison.h"
#include "shell/menu.h"
#include "shell/program.h"

int main(int argc, char** argv) {
  pc::ProgramInfo info = {"kelvarno", "4.0", "programas de teoría de sistemas operativos (menú de barras)",
                          "[NO_RATON] | --comparar [--csv]"};
  info.batchSwitch = "--comparar";
  pc::Boot(argc, argv, info);
  const std::vector<std::string> args(argv + 1, argv + argc);
  auto given = [&](const char* arg) { return std::find(args.begin(), args.end(), arg) != args.end(); };
  if (given("--comparar")) {
    scheduling::RunComparison(given("--csv"));
    pc::Shutdown(0);
  }
  shell::SetCommandLine(args);
  shell::RunKelvarno();
}
