// A page gets no signals: closing the tab ends everything at once.
#include "platform/host/signals.h"

namespace pc::host {

void InstallSignalHandlers(void (*)(), void (*)(), void (*)()) {}

}  // namespace pc::host
