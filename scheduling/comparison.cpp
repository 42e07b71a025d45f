// The batch runs answer each simulation's prompts as a user would: Enter where it
// waits for Enter, "N" under the finished banner, and, for first come first served,
// whose stream never ends, Esc once the five processes of the workload have run.
#include "scheduling/comparison.h"

#include <cstdio>

#include "course/chart.h"
#include "course/comparison.h"
#include "course/exercise.h"
#include "course/svg.h"
#include "course/trace_runs.h"
#include "platform/batch.h"
#include "platform/random.h"
#include "platform/workload.h"
#include "scheduling/frame.h"
#include "scheduling/methods.h"

namespace scheduling {
namespace {

// In the order of the menu.
constexpr course::MethodRun kMethods[] = {
    {"SPF", "SPF", RunSpf, " idle Enter idle Enter idle Enter idle Enter idle Enter idle Enter until=\"Procesos Terminados\" \"N\"", nullptr},
    {"FIFO", "FIFO", RunFifo, " idle Enter", "Esc"},
    {"Round_Robin(Quantum)", "RR", RunRoundRobin, " idle Enter until=\"Procesos Terminados\" \"N\"", nullptr},
    {"Prioridades", "PRIORIDADES", RunPriorities, "until=\"Procesos Terminados\" \"N\"", nullptr},
    {"Quantum_Prioridades", "QUANTUM_PRIORIDADES", RunQuantumPriorities, " idle Enter idle Enter until=\"Procesos Terminados\" \"N\"", nullptr},
};

int32_t DrawTime() { return PickCpuTime(false); }

int Failed(const std::string& error) {
  std::fprintf(stderr, "kelvarno: %s\n", error.c_str());
  return 2;
}

// The value after a switch, if it is there.
const std::string* After(const std::vector<std::string>& args, const char* name) {
  for (size_t i = 0; i + 1 < args.size(); ++i)
    if (args[i] == name) return &args[i + 1];
  return nullptr;
}

bool Given(const std::vector<std::string>& args, const char* name) {
  for (const std::string& a : args)
    if (a == name) return true;
  return false;
}

// A seed as PC_SEED takes it.
bool ReadSeed(const std::string& text, uint64_t& seed) {
  if (text.empty() || text.size() > 16) return false;
  seed = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    seed = seed * 10 + uint64_t(c - '0');
  }
  return seed <= (uint64_t(1) << 53);
}

}  // namespace

int RunComparison(const std::vector<std::string>& args) {
  course::Request request;
  std::string error;
  if (!course::ReadRequest(args, request, error)) return Failed(error);
  course::FixWorkload(&DrawTime);
  const auto rows = course::RunMethods(kMethods);
  return course::Report(rows, request, error) ? 0 : Failed(error);
}

int DrawTraceFile(const std::vector<std::string>& args) {
  const std::string* path = After(args, "--gantt");
  if (!path || path->rfind("--", 0) == 0) return Failed("--gantt: falta el archivo de traza que se dibuja");
  std::vector<course::Timeline> runs;
  std::string error;
  if (!course::ReadTraceRuns(*path, runs, error)) return Failed(error);
  pc::batch::Print(course::TextCharts(runs, course::ColourWanted()));
  const std::string* svg = After(args, "--svg");
  if (Given(args, "--svg") && !svg) return Failed("--svg: falta el nombre del archivo SVG que se escribe");
  if (svg && !course::WriteTextFile(*svg, course::SvgTimelines(runs), error)) return Failed(error);
  return 0;
}

int RunExercise(const std::vector<std::string>& args) {
  const std::string* word = After(args, "--ejercicio");
  const course::MethodRun* method = word ? course::FindMethod(kMethods, *word) : nullptr;
  if (!method)
    return Failed("--ejercicio " + (word ? *word : std::string()) +
                  ": se esperaba un método: SPF, FIFO, RR, PRIORIDADES o QUANTUM_PRIORIDADES");
  uint64_t seed = 0;
  if (const std::string* given = After(args, "--semilla")) {
    if (!ReadSeed(*given, seed)) return Failed("--semilla " + *given + ": se esperaba un número entero no negativo");
  } else if (Given(args, "--semilla")) {
    return Failed("--semilla: falta el número");
  } else {
    pc::rnd::Randomize();
    seed = uint64_t(pc::rnd::Random(9999) + 1);  // short enough to write on the board
  }
  // The seed is the generator's start state, as PC_SEED makes it.
  pc::rnd::SetState(seed);
  pc::workload::SetBlocks(false);
  course::FixWorkload(&DrawTime);
  const auto rows = course::RunMethods({method, 1});
  if (Given(args, "--solucion")) {
    course::PrintSolution(rows.front(), seed);
    return 0;
  }
  return course::AskAndGrade(rows.front(), seed) ? 0 : 1;
}

}  // namespace scheduling
