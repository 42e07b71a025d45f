// In the page the interactive front end is the canvas.
#include "platform/frontend/web/web_frontend.h"

namespace pc::host {

std::unique_ptr<FrontEnd> MakeTerminalFrontEnd(std::string& error) { return web::MakePageFrontEnd(error); }

}  // namespace pc::host
