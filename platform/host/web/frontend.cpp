// In the page the interactive front end is the canvas, and there is always a screen.
#include "platform/frontend/web/web_frontend.h"

namespace pc::host {

bool StdoutIsTerminal() { return true; }

std::unique_ptr<FrontEnd> MakeTerminalFrontEnd(std::string& error) { return web::MakePageFrontEnd(error); }

}  // namespace pc::host
