#include "platform/host/standard_streams.h"

#include <unistd.h>

namespace pc::host {

bool StandardInputIsTerminal() { return isatty(STDIN_FILENO) != 0; }
bool StandardOutputIsTerminal() { return isatty(STDOUT_FILENO) != 0; }

}  // namespace pc::host
