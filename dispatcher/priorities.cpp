// Priorities A/M/B and quantum with priorities, told line by line: a pass over the A
// processes, one over the M ones, then rounds over every unfinished process.
#include <array>
#include <string>

#include "dispatcher/helpers.h"
#include "dispatcher/methods.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/random.h"

namespace dispatcher {

using namespace pc::literals;

namespace {

constexpr int32_t kFinished = -1;

using Classes = std::array<Priority, 6>;

enum class Pass { A, M, Round };

std::string ProcessPrefix(int i) { return "Proceso: " + std::to_string(i) + " Tiempo de CPU: "; }

std::string PriorityText(Priority p) { return std::string(" Prioridad: ") + PriorityLetter(p); }

void WriteHeader(std::initializer_list<std::string_view> lines) {
  pc::con::ClrScr();
  for (std::string_view text : lines) {
    Write(text);
    EndLine();
  }
}

// The five times (zero excluded), then the five classes, and a line for each process.
void DrawProcesses(ProcessTable& table, Classes& classes) {
  for (int i = 1; i <= kProcesses; ++i) table[i] = PickCpuTime(false);
  for (int i = 1; i <= kProcesses; ++i) classes[i] = PriorityOf(pc::rnd::Random(3));
  for (int i = 1; i <= kProcesses; ++i) {
    Line(ProcessPrefix(i));
    Pause(500);
    Write(table[i]);
    WriteIn(kWhite, kBlack, " Nuevo" + PriorityText(classes[i]));
  }
}

// One turn of process p. With the quantum rule the third tick takes three seconds off
// and ends the turn without a draw; a time used up that way shows no " Terminado".
void Turn(ProcessTable& table, int p, Pass pass, bool quantum) {
  Line("");
  WriteIn(kWhite, kBlack, "!Listo: Ejecutando: ");
  NormalColours();
  Write("Proceso # " + std::to_string(p) + " ->");
  const int32_t n = table[p];
  for (int32_t k = 1; k <= n; ++k) {
    Write(" " + std::to_string(k));
    if (quantum && k == Quantum && table[p] >= Quantum) {
      table[p] -= Quantum;
      if (table[p] == 0) table[p] = kFinished;
      return;
    }
    if (pc::rnd::Random(10) == k) {
      Beep(1000, 500);
      WriteBlink("~");
      LedAlarm();
      WriteIn(kWhite, kBlack,
              p == 1 && pass == Pass::A ? " Bloqueado NO TERMINADO" : " Bloqueado NO Terminado");
      table[p] = k;
      return;
    }
    Pause(500);
  }
  WriteIn(kWhite, kBlack, " Terminado");
  table[p] = kFinished;
}

void ServePass(ProcessTable& table, const Classes& classes, Pass pass, bool quantum) {
  const Priority wanted = pass == Pass::A ? Priority::A : Priority::M;
  for (int p = 1; p <= kProcesses; ++p)
    if (classes[p] == wanted && table[p] != kFinished) Turn(table, p, pass, quantum);
}

bool AnyUnfinished(const ProcessTable& table) {
  for (int i = 1; i <= kProcesses; ++i)
    if (table[i] != kFinished) return true;
  return false;
}

void ServeRounds(ProcessTable& table, std::string_view announcement, bool quantum,
                 void (*afterRound)(ProcessTable&, const Classes&), const Classes& classes) {
  while (AnyUnfinished(table)) {
    Beep(450, 500);
    Line("");
    WriteIn(kWhite, kBlack, announcement);
    Pause(1000);
    DeleteLine(2);
    for (int p = 1; p <= kProcesses; ++p)
      if (table[p] != kFinished) Turn(table, p, Pass::Round, quantum);
    if (afterRound) afterRound(table, classes);
  }
}

void EnterPrompt() {
  Line("Pulse Enter para Continuar");
  WaitEnter();
}

void StatusList(ProcessTable& table, const Classes& classes) {
  for (int i = 1; i <= kProcesses; ++i)
    if (table[i] == 0) table[i] = kFinished;
  for (int i = 1; i <= kProcesses; ++i) {
    Line(ProcessPrefix(i));
    Pause(500);
    if (table[i] == kFinished)
      Write("Terminado");
    else
      Write("Pendiente " + std::to_string(table[i]) + " segundos");
    WriteIn(kWhite, kBlack, PriorityText(classes[i]));
  }
}

}  // namespace

void RunPriorities() {
  do {
    ProcessTable table{};
    Classes classes{};
    WriteHeader({"Prioridades: A=Alta=Primeros a Ejecutar...M=Media=Siguiente",
                 "              a Ejecutar...B=Baja=Ultimo a Ejecutar"});
    DrawProcesses(table, classes);
    ServePass(table, classes, Pass::A, false);
    EnterPrompt();
    ServePass(table, classes, Pass::M, false);
    EnterPrompt();
    ServeRounds(table, "Siguiendo Prioridades y Tratamiento de Bloqueos", false, nullptr, classes);
    Line("Desea repetir el Proceso de Prioridades? [S/N]");
  } while (AskRepeat());
}

void RunQuantumPriorities() {
  do {
    ProcessTable table{};
    Classes classes{};
    WriteHeader({"Quantum-Prioridades=Rotación por Prioridades=Round Robin y Prioridades"_cp,
                 "Prioridades: A=Alta=Primeros a Ejecutar...M=Media=Siguiente",
                 "              a Ejecutar...B=Baja=Ultimo a Ejecutar",
                 "Quantum asigna 3 segundos de CPU de ejecución a cada Proceso"_cp,
                 "A todos les da minimo una pasada por cada Rotación"_cp});
    DrawProcesses(table, classes);
    ServePass(table, classes, Pass::A, true);
    EnterPrompt();
    StatusList(table, classes);
    ServePass(table, classes, Pass::M, true);
    EnterPrompt();
    StatusList(table, classes);
    ServeRounds(table, "Siguiendo Rotación por Prioridades y Tratamiento de Bloqueos"_cp, true,
                StatusList, classes);
    Line("Desea repetir el Proceso de Quantum_Prioridades? [S/N]");
  } while (AskRepeat());
}

}  // namespace dispatcher
