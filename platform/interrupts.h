// The interrupt vector table for 08h (timer, 18.2065 Hz) and 09h (keyboard), with the
// BIOS handlers at the end of each chain. Hooks are delivered at safe points: whenever
// the program calls into the platform to wait, poll or read.
#pragma once

#include <cstdint>

namespace pc::irq {

using Handler = void (*)();

inline constexpr uint8_t kTimer = 0x08;
inline constexpr uint8_t kKeyboard = 0x09;

Handler GetVector(uint8_t number);
void SetVector(uint8_t number, Handler handler);

// Runs fn at the next safe point outside any handler (never nested in a hook).
void Defer(void (*fn)());
bool InHandler();

inline constexpr double kTicksPerSecond = 18.2065;

}  // namespace pc::irq
