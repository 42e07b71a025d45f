#include <algorithm>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "scheduling/comparison.h"
#include "shell/menu.h"
#include "shell/program.h"

int main(int argc, char** argv) {
  pc::ProgramInfo info = {"kelvarno", "4.0", "programas de teoría de sistemas operativos (menú de barras)",
                          "[NO_RATON] | --comparar [--procesos] [--csv] [--gantt] [--svg ARCHIVO] | "
                          "--gantt TRAZA [--svg ARCHIVO] | --ejercicio METODO [--semilla N] [--solucion]"};
  info.batchSwitch = "--comparar --ejercicio --gantt";
  pc::Boot(argc, argv, info);
  const std::vector<std::string> args(argv + 1, argv + argc);
  auto given = [&](const char* arg) { return std::find(args.begin(), args.end(), arg) != args.end(); };
  if (given("--comparar")) pc::Shutdown(scheduling::RunComparison(args));
  if (given("--ejercicio")) pc::Shutdown(scheduling::RunExercise(args));
  if (given("--gantt")) pc::Shutdown(scheduling::DrawTraceFile(args));
  shell::SetCommandLine(args);
  shell::RunKelvarno();
}
