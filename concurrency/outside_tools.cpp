#include "concurrency/outside_tools.h"

#include "systools/clock.h"

namespace concurrency {

void RunDosShell(const Demo& d) {
  (void)d;
  systools::ClockAside();
  systools::ClockBack();
}

void RunTimeSetting() {
  systools::ClockAside();
  systools::ClockBack();
}

}  // namespace concurrency
