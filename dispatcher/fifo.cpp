// First come, first served, told line by line: an endless stream through a queue of
// five, until Esc is seen after a service.
#include <array>
#include <string>

#include "dispatcher/helpers.h"
#include "dispatcher/methods.h"
#include "platform/console.h"
#include "platform/random.h"

namespace dispatcher {

namespace {

constexpr char kEsc = 27;

using Queue = std::array<int32_t, 6>;  // positions 1 (head) to 5 (tail)

std::string QueueLine(int i, int32_t time) {
  return ProcessLine(i) + std::to_string(time);
}

// Runs the head for its time; a tick that draws its own number blocks it.
void ServeHead(int32_t n) {
  Line("Ejecutando Tiempo de CPU: " + std::to_string(n) + "-> ");
  for (int32_t k = 1; k <= n; ++k) {
    Write(" " + std::to_string(k));
    if (pc::rnd::Random(10) == k) {
      Beep(1000, 300);
      WriteBlink("~");
      LedAlarm();
      WriteIn(kWhite, kBlack, " BLOQUEADO NO");
      break;
    }
    Pause(800);
  }
  WriteIn(kWhite, kBlack, " Terminado");
  EndLine();
}

}  // namespace

void RunFifo() {
  namespace con = pc::con;
  Queue queue{};
  con::ClrScr();
  BreakOff();
  con::ClrScr();
  Write("FIFO: Primero en llegar...Primero en ser Atendido");
  EndLine();

  for (int i = 1; i <= kProcesses; ++i) {
    queue[i] = PickCpuTime(true);
    Write("Nuevo " + QueueLine(i, queue[i]));
    EndLine();
    Pause(500);
  }
  Line("Pulse [ENTER] para Continar");
  WaitEnter();
  DeleteLine(2);

  for (;;) {
    SetColours(kWhite, kBlack);
    Beep(450, 500);
    Line("Listo-> " + std::to_string(queue[1]));
    Pause(1000);
    DeleteLine(2);

    EndLine();
    NormalColours();
    Write("Pulse");
    WriteBlink(" [ENTER]");
    Write(" para Continuar");
    WaitEnter();
    DeleteLine(2);

    EndLine();
    ServeHead(queue[1]);

    for (int i = 1; i < kProcesses; ++i) queue[i] = queue[i + 1];
    queue[kProcesses] = pc::rnd::Random(10);

    EndLine();
    NormalColours();
    for (int i = 1; i < kProcesses; ++i) {
      Line(QueueLine(i, queue[i]));
      Pause(1000);
    }
    Line(QueueLine(kProcesses, queue[kProcesses]));
    WriteIn(kWhite, kBlack, " NUEVO EN ENTRAR");
    Pause(1000);
    EndLine();

    EndLine();
    WriteIn(kWhite, kBlack, "[Esc] = Terminar");
    Pause(1000);
    DeleteLine(2);

    if (con::KeyPressed()) {
      char c = con::ReadKey();
      if (c == kEsc) return;
    }
  }
}

}  // namespace dispatcher
