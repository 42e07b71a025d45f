// The vector table for 08h and 09h, the BIOS handlers at the end of each chain, and
// delivery of ticks and keys at safe points.
#include "platform/interrupts.h"

#include <cstring>

#include "platform/bios.h"
#include "platform/core/machine_internal.h"
#include "platform/core/state.h"

namespace pc::core {
namespace {

void TrackedCall(irq::Handler h) {
  auto& m = M();
  std::array<uint8_t, 4000> before = m.vram;
  ++m.handlerDepth;
  h();
  --m.handlerDepth;
  TrackHookDrawing(before);
}

}  // namespace

// BIOS 08h: counts ticks since midnight in the data area.
void BiosTimerHandler() {
  auto& m = M();
  uint32_t t;
  std::memcpy(&t, &m.bda[bios::kTickCount], 4);
  ++t;
  if (t >= 0x1800B0) t = 0;  // ticks in a day
  std::memcpy(&m.bda[bios::kTickCount], &t, 4);
}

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
void Defer(void (*fn)()) { core::M().deferred.push_back(fn); }
bool InHandler() { return core::M().handlerDepth > 0; }

}  // namespace pc::irq
