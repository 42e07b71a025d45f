// The host side of COM1: how each kind of line is opened. Inside the serial service only.
#pragma once

#include <termios.h>

#include <string>

namespace pc::uart::line {

// What a backend hands to the UART: the descriptor bytes come and go on (-1 while no
// peer is there yet), and what must be given back at the end.
struct Opened {
  int fd = -1;
  int listenFd = -1;     // tcp-listen: where the next peer is accepted
  int keepFd = -1;       // pty: our own hold on the slave, so a missing peer is no hangup
  bool socket = false;   // sockets are written with send(MSG_NOSIGNAL)
  bool hasTermios = false;
  termios saved{};       // a host device's settings before we took it
  std::string link;      // pty: symlink we made to the slave
  std::string reopen;    // device: the setting to open again after a hangup (empty: never)
  std::string info;      // one line for the user
};

// "/dev/ttyS0" or "/dev/ttyUSB0:19200": raw, 8N1, 9600 unless told. again: a reopen
// after a hangup, which keeps what the new peer sent meanwhile.
bool OpenDevice(const std::string& setting, Opened& out, std::string& error, bool again = false);
// A new pseudo-terminal; link, when not empty, becomes a symlink to its slave.
bool OpenPty(const std::string& link, Opened& out, std::string& error);
// "PORT" or "ADDRESS:PORT" (loopback when no address is given).
bool OpenTcpListen(const std::string& where, Opened& out, std::string& error);
// "HOST:PORT".
bool OpenTcpConnect(const std::string& where, Opened& out, std::string& error);
// The next waiting connection on a listening socket, ready for one-byte traffic; -1 if none.
int AcceptPeer(int listenFd);

// Puts a descriptor in non-blocking mode (and close-on-exec).
bool MakeNonBlocking(int fd);
std::string ErrnoText(int err);

}  // namespace pc::uart::line
