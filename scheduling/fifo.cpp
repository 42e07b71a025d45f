// First come, first served as an endless stream: the head of a queue of five runs,
// leaves, and a new process joins at the tail, until the user presses Esc.
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/random.h"
#include "scheduling/frame.h"
#include "scheduling/methods.h"
#include "toolkit/input.h"

namespace scheduling {
namespace {

using namespace toolkit;

constexpr Intro kIntro[] = {{15, 15, " Metodo FIFO ", " Primero en llegar...Primero en ser Atendido"}};
constexpr FrameLayout kLayout = {{}, true, true, {5, FrameSingle, "FIFO"}, "Proceso TCPU"};

constexpr EnterPromptForm kStartPrompt = {
    14, 1, {{0, 7, {}, {}, 200, {1000, 500}}, {15, 0, {}, {}, 200, {}}, {14, 1, {}, {}, 200, {}}}};
constexpr DoneBox kDone = {15, 5, {450, 50}, 800};

struct Flash {
  uint8_t fg, bg;
  uint16_t pauseMs;
};
constexpr Flash kEndHint[] = {{14, 1, 500}, {2, 0, 500}, {14, 4, 500}, {14, 1, 300}};

int32_t Queue[kProcesses + 1];  // 1 is the head, 5 the tail

bool ShowBlocked() {
  Snapshot before;
  before.Save();
  DrawLabelBox(53, 3, 15, 5, true, 0, FrameDouble, "BLOQUEADO NO", "[X]");
  if (Pause(1000)) return true;
  before.Restore();
  return false;
}

// Runs the head until it ends or blocks.
bool ServeHead() {
  ClearMarks();
  Mark(kListoCol, "X");
  if (Tone(450, 50) || Pause(200)) return true;
  Mark(kEjecucionCol, " ");
  if (Pause(1000)) return true;
  ClearMarks();
  Mark(kEjecucionCol, "X");
  if (Tone(450, 50) || Pause(200)) return true;
  const int32_t n = Queue[1];
  Field(kFifoFieldCol, Num(n));
  if (Escaped()) return true;
  for (int32_t k = 1; k <= n; ++k) {
    Field(kTickFieldCol, Num(k));
    if (pc::rnd::Random(10) == k) {
      if (Tone(450, 250) || ShowBlock(300, 1, 0) || ShowBlocked()) return true;
      break;
    }
    if (Pause(250)) return true;
  }
  if (ShowDoneBox(kDone, "[X]")) return true;
  ClearMarks();
  return Escaped();
}

// The queue moves up one place and a new process joins at the tail.
bool MoveUp() {
  Snapshot shot;
  shot.Save();
  DrawCpuPanel(79);
  if (DrawPanelLabels(" :", 250) || Escaped()) return true;
  for (int i = 1; i < kProcesses; ++i) Queue[i] = Queue[i + 1];
  Queue[kProcesses] = pc::rnd::Random(10);  // no re-draw rule for newcomers
  for (int i = 1; i <= kProcesses; ++i) {
    PanelValue(i, i < kProcesses ? Num(Queue[i]) : " Nuevo: " + Num(Queue[i]));
    if (Pause(250)) return true;
  }
  for (const Flash& f : kEndHint) {
    DrawButton(57, 18, f.fg, f.bg, "[Esc] = Terminar", true);
    if (Pause(f.pauseMs)) return true;
  }
  shot.Restore();
  return Escaped();
}

}  // namespace

void RunFifo() {
  pc::dos::SetBreakFlag(BreakSetting);
  pc::con::SetCheckBreak(BreakSetting);
  pc::con::Window(1, 1, 80, 25);
  HideCursor();
  if (ShowIntro(kIntro)) return;
  DrawFrame(kLayout);
  if (Escaped()) return;
  {
    Snapshot shot;
    shot.Save();
    DrawCpuPanel(79);
    if (DrawPanelLabels(" :", 250)) return;
    for (int i = 1; i <= kProcesses; ++i) {
      if (Escaped()) return;
      Queue[i] = PickCpuTime(true);
      PanelValue(i, Num(Queue[i]));
      if (Pause(250)) return;
    }
    if (EnterPrompt(kStartPrompt)) return;
    shot.Restore();
  }
  if (Escaped()) return;
  while (!ServeHead() && !MoveUp()) {
  }
}

}  // namespace scheduling
