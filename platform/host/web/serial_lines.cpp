// In the page COM1 is a device the page makes (a channel to the other tab); it has
// no pseudo-terminals or sockets to offer.
#include <string>

#include "platform/serial/line.h"

namespace pc::uart::line {
namespace {

bool NotInPage(const std::string& what, std::string& error) {
  error = "COM1: " + what + " no existe en el navegador; el cable es el canal entre dos pestañas (PC_COM1=/dev/ttyS0)";
  return false;
}

}  // namespace

bool OpenPty(const std::string&, Opened&, std::string& error) { return NotInPage("pty", error); }
bool OpenTcpListen(const std::string&, Opened&, std::string& error) { return NotInPage("tcp-listen", error); }
bool OpenTcpConnect(const std::string&, Opened&, std::string& error) { return NotInPage("tcp", error); }
int AcceptPeer(int) { return -1; }

}  // namespace pc::uart::line
