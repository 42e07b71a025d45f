// Whether the program's standard input and output are a terminal.
#pragma once

namespace pc::host {

bool StandardInputIsTerminal();
bool StandardOutputIsTerminal();

}  // namespace pc::host
