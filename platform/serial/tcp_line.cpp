// COM1 as a null-modem cable over the network: one side listens, the other connects,
// one peer at a time.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/serial/line.h"

namespace pc::uart::line {

namespace {

constexpr int kConnectTimeoutMs = 10000;

// "HOST:PORT" (an IPv6 address in brackets); false when the port is not a number.
bool SplitHostPort(const std::string& where, std::string& host, std::string& port) {
  auto colon = where.rfind(':');
  if (colon == std::string::npos) {
    host.clear();
    port = where;
  } else {
    host = where.substr(0, colon);
    port = where.substr(colon + 1);
  }
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos) return false;
  return std::stoul(port) <= 65535;
}

void ForOneByteTraffic(int fd) {
  int one = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  MakeNonBlocking(fd);
}

int LocalPort(int fd) {
  sockaddr_storage addr{};
  socklen_t len = sizeof addr;
  if (getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) < 0) return -1;
  if (addr.ss_family == AF_INET) return ntohs(reinterpret_cast<sockaddr_in*>(&addr)->sin_port);
  return ntohs(reinterpret_cast<sockaddr_in6*>(&addr)->sin6_port);
}

}  // namespace

bool OpenTcpListen(const std::string& where, Opened& out, std::string& error) {
  std::string host, port;
  if (!SplitHostPort(where, host, port)) {
    error = "COM1: se esperaba tcp-listen:PUERTO o tcp-listen:DIRECCIÓN:PUERTO, no \"" + where + "\"";
    return false;
  }
  if (host.empty()) host = "127.0.0.1";
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
  addrinfo* found = nullptr;
  if (int rc = getaddrinfo(host.c_str(), port.c_str(), &hints, &found); rc != 0) {
    error = "COM1: dirección " + host + ": " + gai_strerror(rc);
    return false;
  }
  int fd = -1, err = 0;
  for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
    fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) {
      err = errno;
      continue;
    }
    int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (bind(fd, a->ai_addr, a->ai_addrlen) < 0 || listen(fd, 1) < 0) {
      err = errno;
      close(fd);
      fd = -1;
    }
  }
  freeaddrinfo(found);
  if (fd < 0) {
    error = "COM1: no se puede escuchar en " + host + ":" + port + ": " + ErrnoText(err);
    return false;
  }
  MakeNonBlocking(fd);
  out.listenFd = fd;
  out.socket = true;
  out.info = "COM1: esperando al otro PC en el puerto " + std::to_string(LocalPort(fd)) + " (" + host + ")";
  return true;
}

int AcceptPeer(int listenFd) {
  int fd = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
  if (fd >= 0) ForOneByteTraffic(fd);
  return fd;
}

bool OpenTcpConnect(const std::string& where, Opened& out, std::string& error) {
  std::string host, port;
  if (!SplitHostPort(where, host, port) || host.empty()) {
    error = "COM1: se esperaba tcp:MÁQUINA:PUERTO, no \"" + where + "\"";
    return false;
  }
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICSERV;
  addrinfo* found = nullptr;
  if (int rc = getaddrinfo(host.c_str(), port.c_str(), &hints, &found); rc != 0) {
    error = "COM1: máquina " + host + ": " + gai_strerror(rc);
    return false;
  }
  int fd = -1, err = ECONNREFUSED;
  for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
    fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
    if (fd < 0) {
      err = errno;
      continue;
    }
    int rc = connect(fd, a->ai_addr, a->ai_addrlen);
    if (rc < 0 && errno == EINPROGRESS) {
      pollfd p{fd, POLLOUT, 0};
      rc = poll(&p, 1, kConnectTimeoutMs);
      if (rc == 0) {
        errno = ETIMEDOUT;
        rc = -1;
      } else if (rc > 0) {
        int soErr = 0;
        socklen_t len = sizeof soErr;
        getsockopt(fd, SOL_SOCKET, SO_ERROR, &soErr, &len);
        errno = soErr;
        rc = soErr ? -1 : 0;
      }
    }
    if (rc < 0) {
      err = errno;
      close(fd);
      fd = -1;
    }
  }
  freeaddrinfo(found);
  if (fd < 0) {
    error = "COM1: no se puede conectar con " + host + ":" + port + ": " + ErrnoText(err);
    return false;
  }
  ForOneByteTraffic(fd);
  out.fd = fd;
  out.socket = true;
  out.info = "COM1: conectado con " + host + ":" + port;
  return true;
}

}  // namespace pc::uart::line
