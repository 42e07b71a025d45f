// Running one scheduling simulation of the real kelvarno headless: the menu path to
// it, the random draws forced in the order the simulation makes them, and the timing
// of the toolkit steps the expected durations are built from.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "tests/support/run_program.h"

namespace schedtest {

enum Method { kSpf = 0, kFifo, kRoundRobin, kPriorities, kQuantumPriorities };

// From the about box to the entry of the method in "Kelvarno" > "Despachador de procesos".
inline std::string MenuPath(Method m) {
  std::string keys = "idle Enter idle Right Right Enter Enter";
  for (int i = 0; i < int(m); ++i) keys += " Down";
  return keys;
}

// The forced results of Random, in call order.
class Draws {
 public:
  // A CPU time that comes out of the first try of the draw (t, then two misses).
  Draws& Time(int t) {
    const int miss = (t + 1) % 10;
    return Raw({t, miss, miss});
  }
  Draws& Times(std::initializer_list<int> ts) {
    for (int t : ts) Time(t);
    return *this;
  }
  // n block tests that do not block (a draw of 0 never equals a tick number).
  Draws& Pass(int n) {
    for (int i = 0; i < n; ++i) v_.push_back(0);
    return *this;
  }
  // The block test on tick k that blocks.
  Draws& Block(int k) { return Raw({k}); }
  Draws& Raw(std::initializer_list<int> vs) {
    v_.insert(v_.end(), vs);
    return *this;
  }
  Draws& Repeat(int value, int n) {
    for (int i = 0; i < n; ++i) v_.push_back(value);
    return *this;
  }
  std::string Env() const {
    std::string s;
    for (size_t i = 0; i < v_.size(); ++i) s += (i ? "," : "") + std::to_string(v_[i]);
    return s;
  }

 private:
  std::vector<int> v_;
};

// Runs kelvarno into the method: `keys` follow the Enter that starts it. The dump
// named "menu" is taken just before that Enter, so its time is the start of the run.
inline support::Result RunMethod(Method m, const Draws& draws, const std::string& keys,
                                 support::Env extra = {}) {
  support::Env env = {{"PC_RANDOM", draws.Env()},
                      {"PC_DATETIME", "2026-03-10T10:00:00"},
                      {"PC_KEYS", MenuPath(m) + " idle dump Enter " + keys}};
  for (auto& e : extra) env.push_back(e);
  if (const char* drv = std::getenv("SCHED_DEV_DRIVER")) {  // DEV ONLY, remove
    static const char* names[] = {"spf", "fifo", "rr", "pri", "qp"};
    env[2].second = "dump " + keys;
    return support::RunProgram(drv, env, {names[int(m)]});
  }
  return support::RunProgram("kelvarno", env);
}

// Virtual milliseconds that toolkit drawing with a step delay takes.
// An introduction box (step delay 15, shadow) whose longer line has L characters.
constexpr int IntroMs(int L) { return (81 + 1 + L + 1 + 4 + L + 1) * 15; }
// A CPU panel box with step delay 5 and shadow: 16 rows, then 1 ms a shadow cell.
constexpr int PanelBoxMs(int x2) { return 16 * 5 + (x2 - 1 - 49 + 1) + 17; }

// The screen cells that belong to the simulation, not to the clock in the top row.
inline std::string WithoutClock(const support::Screen& s) {
  std::string out;
  for (int r = 1; r <= 25; ++r) out += r == 1 ? s.Text(1, 1, 68) : s.Row(r);
  return out;
}

// Lines of the tone log that match a prefix after the time, e.g. "tone 600 50".
inline int CountTones(const std::string& log, const std::string& what) {
  int n = 0;
  size_t at = 0;
  const std::string needle = " " + what + "\n";
  while ((at = log.find(needle, at)) != std::string::npos) ++n, at += needle.size();
  return n;
}

// The last LED line of the tone log.
inline std::string LastLeds(const std::string& log) {
  size_t at = log.rfind(" leds ");
  if (at == std::string::npos) return {};
  return log.substr(at + 1, log.find('\n', at) - at - 1);
}

}  // namespace schedtest
