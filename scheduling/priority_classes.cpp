// Priority classes and the passes over them.
#include "scheduling/priority_classes.h"

#include <string>

#include "platform/random.h"
#include "toolkit/input.h"

namespace scheduling {

int Priorities[kProcesses + 1] = {};

namespace {
// The column of "#i=" on the bottom line.
constexpr int16_t kBottomCol[kProcesses + 1] = {0, 2, 16, 29, 42, 55};

bool Serves(ServicePass pass, int p, FinishedTest finished) {
  switch (pass) {
    case kPassA: return Priorities[p] == kClassA;
    case kPassM: return Priorities[p] == kClassM && !finished(p);
    default: return !finished(p);
  }
}
}  // namespace

void DrawPriorities() {
  for (int i = 1; i <= kProcesses; ++i) Priorities[i] = pc::rnd::Random(3);
}

bool AnnounceProcesses(uint16_t pauseMs) {
  for (int i = 1; i <= kProcesses; ++i) {
    const std::string time = Num(ProcessTable[i]);
    const char letter = ClassLetter(Priorities[i]);
    PanelValue(i, time + " Nuevo");
    if (Pause(pauseMs)) return true;
    PanelValue(i, std::string("Prioridad: ") + letter);
    toolkit::WriteAt(kBottomCol[i], 25, 0, 7, "#" + Num(i) + "=" + letter + "(TCPU=" + time + ")");
  }
  return false;
}

bool RunPass(ServicePass pass, FinishedTest finished, TurnAction turn, bool clearFields) {
  for (int p = 1; p <= kProcesses; ++p) {
    ClearMarks();
    if (clearFields) ClearFields();
    if (Serves(pass, p, finished) && turn(pass, p)) return true;
  }
  return false;
}

}  // namespace scheduling
