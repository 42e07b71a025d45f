// Stand-in until the terminal front end is built.
#include "platform/host/frontend.h"

namespace pc::host {
std::unique_ptr<FrontEnd> MakeTerminalFrontEnd(std::string& error) {
  error = "PC_FRONTEND=terminal: el frente de terminal no está disponible; use PC_FRONTEND=headless";
  return nullptr;
}
}  // namespace pc::host
