// The loop every file tool runs: the clock hidden and the screen kept, then passes of
// frame, panel and the tool's own entries until the user leaves.
#include "filetools/dialog.h"
#include "systools/clock.h"
#include "toolkit/input.h"

namespace filetools {

void RunDialog(DialogState& state, const DialogLayout& layout, DialogPass pass) {
  systools::ClockSuspend();
  toolkit::SaveScreen(state.dialogSnapshot);
  for (;;) {
    // Each pass draws the frame afresh, so the panel shows the state after the last
    // operation and no message of the previous pass is left.
    DrawDialogFrame(layout.title, layout.first, layout.second);
    if (!DiskStatusPanel(state, layout.panel)) {
      RecoverDrive(state.driveUsable);
      if (state.driveUsable) continue;
      break;
    }
    if (!pass(state)) break;
  }
  toolkit::RestoreScreen(state.dialogSnapshot);
  systools::ClockResume();
}

std::string ReadEntry(int16_t col, int16_t row, int16_t length, bool& accepted) {
  std::string text;
  toolkit::ReadLine(col, row, 14, 1, text, length, false, accepted);
  return text;
}

void ShowDone(int16_t col, int16_t row, std::string_view text, uint16_t ms) {
  toolkit::WriteAt(col, row, 14, 1, text);
  toolkit::Wait(ms);
}

}  // namespace filetools
