// What each command code of the menu runs. One row a code; a code whose tool is not
// built yet keeps its row with no action and does nothing.
#include <algorithm>
#include <iterator>

#include "concurrency/demos.h"
#include "scheduling/methods.h"
#include "shell/fatal.h"
#include "shell/program.h"
#include "systools/clock.h"

namespace shell {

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

void EndProgram() { FatalExit(CreditLine()); }

constexpr Command kCommands[] = {
    {19, Wrap::None, nullptr, true},  // the saver made resident
    {30, Wrap::Screen, nullptr},      // memory simulation
    {32, Wrap::ClockOff, nullptr},    // DOS shell
    {33, Wrap::None, nullptr},        // date box
    {45, Wrap::None, EndProgram},
    {63, Wrap::StateRecord, nullptr},  // change directory
    {64, Wrap::StateRecord, nullptr},  // make directory
    {65, Wrap::StateRecord, nullptr},  // remove directory
    {102, Wrap::None, nullptr},        // copy file
    {105, Wrap::StateRecord, nullptr},  // delete file
    {106, Wrap::None, nullptr},         // saver message
    {107, Wrap::None, nullptr},         // saver shown at once
    {109, Wrap::ClockOff, nullptr},     // time setting
    {112, Wrap::None, AboutBox},
    {120, Wrap::StateRecord, nullptr},  // rename file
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
  if (it == std::end(kCommands) || !it->action || (it->onlyDos71 && !Dos71)) return;
  switch (it->wrap) {
    case Wrap::None:
      it->action();
      break;
    case Wrap::Screen:
      toolkit::SaveScreen(SharedSnapshot);
      it->action();
      toolkit::RestoreScreen(SharedSnapshot);
      break;
    case Wrap::ClockOff:
      systools::ClockAside();
      it->action();
      systools::ClockBack();
      break;
    case Wrap::StateRecord:
      // The dialogs' state record (and its HasFreeMemory(4000) check) arrives with them.
      it->action();
      break;
  }
}

}  // namespace shell
