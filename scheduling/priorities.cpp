// Non-preemptive priorities A, M and B: the A processes run, then the M ones, then
// everything left (B and the blocked) is served in rounds until all have finished.
#include <algorithm>

#include "platform/random.h"
#include "scheduling/frame.h"
#include "scheduling/methods.h"
#include "scheduling/priority_classes.h"
#include "toolkit/input.h"

namespace scheduling {
namespace {

using namespace toolkit;

constexpr int32_t kFinished = -1;

constexpr Intro kIntro[] = {{10, 15, "Prioridades: A=Alta=Primeros a Ejecutar...M=Media=Siguiente",
                             "a Ejecutar...B=Baja=Ultimo a Ejecutar"}};
constexpr FrameLayout kLayout = {{}, false, true, {2, FrameBlank, "Prioridades"}, "Proceso #"};
constexpr DoneBox kDone = {15, 5, {600, 50}, 1000};

struct TurnPacing {
  uint16_t blockedMs;  // D2
  uint16_t tickMs;     // D3
  int blockTones;      // how many (1000, 250) tones a block sounds
};
constexpr TurnPacing kPacing[kPasses][kProcesses + 1] = {
    {{}, {200, 350, 1}, {200, 350, 1}, {200, 200, 1}, {200, 500, 1}, {250, 250, 1}},
    {{}, {250, 250, 1}, {250, 250, 2}, {250, 250, 1}, {250, 250, 1}, {250, 250, 1}},
    {{}, {250, 250, 1}, {250, 250, 1}, {250, 250, 1}, {250, 250, 1}, {250, 250, 1}},
};

bool Finished(int p) { return ProcessTable[p] == kFinished; }

bool Turn(ServicePass pass, int p) {
  const TurnPacing& pace = kPacing[pass][p];
  if (Tone(450, 50)) return true;
  Mark(kListoCol, "X");
  if (Pause(1000)) return true;
  Mark(kListoCol, " ");
  if (Tone(450, 50)) return true;
  Mark(kEjecucionCol, "X");
  if (Pause(1000)) return true;
  Field(kProcessFieldCol, Num(p));
  if (Pause(250)) return true;
  const int32_t n = ProcessTable[p];
  for (int32_t k = 1; k <= n; ++k) {
    Field(kTickFieldCol, Num(k));
    if (pc::rnd::Random(10) == k) {
      for (int i = 0; i < pace.blockTones; ++i)
        if (Tone(1000, 250)) return true;
      ShowBlockedTick();
      Mark(kBloqueadoCol, "X");
      LedAlarm();
      if (Escaped() || Pause(pace.blockedMs)) return true;
      ProcessTable[p] = k;  // runs that many ticks in a later round
      return false;
    }
    if (Pause(pace.tickMs)) return true;
  }
  if (ShowDoneBox(kDone, "[" + Num(p) + "]")) return true;
  ProcessTable[p] = kFinished;
  return false;
}

bool ServeRounds() {
  while (!std::all_of(ProcessTable + 1, ProcessTable + kProcesses + 1,
                      [](int32_t t) { return t == kFinished; })) {
    Snapshot shot;
    shot.Save();
    if (Tone(450, 450)) return true;
    DrawButton(5, 18, 14, 1, "Siguiendo Prioridades y Tratamiento de Bloqueos", true);
    if (Pause(1000)) return true;
    shot.Restore();
    ClearMarks();
    if (RunPass(kRounds, Finished, Turn)) return true;
  }
  return false;
}

bool RunOnce() {
  HideCursor();
  if (ShowIntro(kIntro)) return true;
  DrawFrame(kLayout);
  DrawCpuPanel(80);
  if (DrawPanelLabels(":", 250)) return true;
  for (int i = 1; i <= kProcesses; ++i) {
    ProcessTable[i] = PickCpuTime(false, true);
    if (EscFlag) return true;
  }
  DrawPriorities();
  if (AnnounceProcesses(300)) return true;
  ClearMarks();
  if (RunPass(kPassA, Finished, Turn) || RunPass(kPassM, Finished, Turn)) return true;

  Snapshot pending;
  pending.Save();
  DrawCpuPanel(79, " Terminados y Pendientes ", 5);
  if (DrawPanelLabels(" :", 250)) return true;
  for (int i = 1; i <= kProcesses; ++i) PanelValue(i, Finished(i) ? " Terminado" : " Pendiente");
  if (ServeRounds()) return true;
  pending.Restore();

  if (Pause(800)) return true;
  Snapshot results;
  results.Save();
  DrawCpuPanel(79, " Resultados ", 5);
  for (int i = 1; i <= kProcesses; ++i) {
    WriteAt(kPanelLabelCol, PanelRow(i), 15, 0, "Proceso # " + Num(i) + " : Terminado");
    if (i < kProcesses && Pause(250)) return true;
  }
  FinishedBanner();
  Snapshot prompt;
  prompt.Save();
  const bool again = RepeatPrompt("Prioridades");
  prompt.Restore();
  results.Restore();
  DrawCpuPanel(80);
  ClearFields();
  DrawBottomLine();
  return !again;
}

}  // namespace

void RunPriorities() {
  while (!RunOnce()) {
  }
}

}  // namespace scheduling
