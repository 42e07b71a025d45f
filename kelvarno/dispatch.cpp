// What each command code of the menu runs. One row a code; a code whose tool is not
// built yet keeps its row with no action and does nothing.
#include <algorithm>
#include <iterator>

#include "concurrency/demos.h"
#include "filetools/dos_shell.h"
#include "filetools/tools.h"
#include "kelvarno/program.h"
#include "memory/simulation.h"
#include "platform/heap.h"
#include "scheduling/methods.h"
#include "systools/clock.h"
#include "systools/date_box.h"
#include "systools/fatal.h"
#include "systools/saver.h"
#include "systools/time_adjust.h"
#include "toolkit/input.h"

namespace kelvarno {

namespace {

enum class Wrap {
  None,
  Screen,       // the whole screen saved before and restored after
  ClockOff,     // the clock removed before and installed again after
  StateRecord,  // a dialog state record allocated before and freed after
};

struct Command {
  uint8_t code;
  Wrap wrap;
  void (*action)();
  bool onlyDos71 = false;
};

void EndProgram() { systools::FatalExit(CreditLine()); }
void ShellVisit() { filetools::DosShell("Salida Temporal al DOS", "Kelvarno"); }

// A dialog with a state record: a fresh record when 4000 heap bytes are free, freed
// when the dialog returns; with less the command does nothing.
template <void (*Dialog)(filetools::DialogState&)>
void WithStateRecord() {
  if (!toolkit::HasFreeMemory(4000)) return;
  filetools::DialogState* state = pc::heap::New<filetools::DialogState>();
  if (!state) return;
  Dialog(*state);
  pc::heap::Delete(state);
}

constexpr Command kCommands[] = {
    {19, Wrap::None, systools::SaverIntervalDialog, true},
    {30, Wrap::Screen, memory::RunMemorySimulation},
    {32, Wrap::ClockOff, ShellVisit},
    {33, Wrap::None, systools::DateBox},
    {45, Wrap::None, EndProgram},
    {63, Wrap::StateRecord, WithStateRecord<filetools::ChangeDirDialog>},
    {64, Wrap::StateRecord, WithStateRecord<filetools::MakeDirDialog>},
    {65, Wrap::StateRecord, WithStateRecord<filetools::RemoveDirDialog>},
    {102, Wrap::None, filetools::CopyFileDialog},
    {105, Wrap::StateRecord, WithStateRecord<filetools::DeleteFileDialog>},
    {106, Wrap::None, systools::SaverMessageDialog},
    {107, Wrap::None, systools::SaverShow},
    {109, Wrap::ClockOff, systools::TimeAdjustModule},
    {112, Wrap::None, AboutBox},
    {120, Wrap::StateRecord, WithStateRecord<filetools::RenameFileDialog>},
    {130, Wrap::Screen, scheduling::RunSpf},
    {131, Wrap::Screen, scheduling::RunFifo},
    {132, Wrap::Screen, scheduling::RunRoundRobin},
    {133, Wrap::Screen, scheduling::RunPriorities},
    {134, Wrap::Screen, scheduling::RunQuantumPriorities},
    {135, Wrap::Screen, concurrency::RunProducerConsumer},
    {136, Wrap::Screen, concurrency::RunBarbershop},
    {137, Wrap::Screen, concurrency::RunPhilosophers},
};

}  // namespace

void Dispatch(uint8_t command) {
  const auto it =
      std::find_if(std::begin(kCommands), std::end(kCommands), [&](const Command& c) { return c.code == command; });
  if (it == std::end(kCommands) || !it->action || (it->onlyDos71 && !shell::Dos71)) return;
  switch (it->wrap) {
    case Wrap::None:
      it->action();
      break;
    case Wrap::Screen:
      toolkit::SaveScreen(shell::SharedSnapshot);
      it->action();
      toolkit::RestoreScreen(shell::SharedSnapshot);
      break;
    case Wrap::ClockOff:
      systools::ClockAside();
      it->action();
      systools::ClockBack();
      break;
    case Wrap::StateRecord:  // the record is allocated and freed by WithStateRecord
      it->action();
      break;
  }
}

}  // namespace kelvarno
