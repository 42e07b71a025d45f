// The vector table for 08h and 09h, the BIOS handlers at the end of each chain, and
// delivery of ticks and keys at safe points.
#include "platform/interrupts.h"

#include <algorithm>
#include <cstring>

#include "platform/bios.h"
#include "platform/core/machine_internal.h"
#include "platform/core/state.h"

namespace pc::core {
namespace {

void TrackedCall(irq::Handler h) {
  auto& m = M();
  std::array<uint8_t, video::kBytes> before = m.vram;
  ++m.handlerDepth;
  h();
  --m.handlerDepth;
  TrackHookDrawing(before);
}

}  // namespace

// Moves the BIOS count of ticks since midnight on by n, wrapping at midnight as the
// BIOS does (and raising its midnight flag).
void AdvanceTickCount(int64_t n) {
  auto& m = M();
  uint32_t t;
  std::memcpy(&t, &m.bda[bios::kTickCount], 4);
  int64_t next = int64_t(t) + n;
  if (next >= kTicksPerDay) {
    next %= kTicksPerDay;
    m.bda[kMidnightFlag] = 1;
  }
  t = uint32_t(next);
  std::memcpy(&m.bda[bios::kTickCount], &t, 4);
}

// BIOS 08h: counts ticks since midnight in the data area.
void BiosTimerHandler() { AdvanceTickCount(1); }

// BIOS 09h: the key being delivered goes into the type-ahead buffer when there is room.
void BiosKeyboardHandler() {
  auto& m = M();
  if (!m.keyPendingDelivery) return;
  m.keyPendingDelivery = false;
  uint8_t head = m.bda[0x1A], tail = m.bda[0x1C];
  uint8_t next = uint8_t(tail + 2 >= 0x3E ? 0x1E : tail + 2);
  if (next == head) return;  // full: the PC beeps and drops it
  m.bda[tail] = m.deliveringKey.ascii;
  m.bda[tail + 1] = m.deliveringKey.scan;
  m.bda[0x1C] = next;
}

void InstallBiosVectors() {
  auto& m = M();
  m.vectors[irq::kTimer] = &BiosTimerHandler;
  m.vectors[irq::kKeyboard] = &BiosKeyboardHandler;
}

void DeliverTicksDue() {
  auto& m = M();
  while (NowUs() >= NextTickUs()) {
    ++m.tickIndex;
    if (auto h = m.vectors[irq::kTimer]) TrackedCall(h);
  }
}

void SkipTicksDue() {
  auto& m = M();
  int64_t skipped = 0;
  while (NowUs() >= NextTickUs()) ++m.tickIndex, ++skipped;
  if (skipped) AdvanceTickCount(skipped);
}

void DeliverKey(keys::Key key) {
  auto& m = M();
  m.port60 = key.scan;
  m.deliveringKey = key;
  m.keyPendingDelivery = true;
  if (auto h = m.vectors[irq::kKeyboard]) TrackedCall(h);
  m.keyPendingDelivery = false;
}

}  // namespace pc::core

namespace pc::irq {

Handler GetVector(uint8_t number) { return core::M().vectors[number]; }
void SetVector(uint8_t number, Handler handler) { core::M().vectors[number] = handler; }
// A call already waiting is one request: a hook that asks on every tick while the
// work runs gets it once more, not once per tick.
void Defer(void (*fn)()) {
  auto& d = core::M().deferred;
  if (std::find(d.begin(), d.end(), fn) == d.end()) d.push_back(fn);
}
bool InHandler() { return core::M().handlerDepth > 0; }

}  // namespace pc::irq
