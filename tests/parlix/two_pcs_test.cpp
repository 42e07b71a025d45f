// Two real copies of parlix, headless, joined by a socat pty pair or by TCP on loopback:
// what one types, the other shows.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/run_program.h"

extern char** environ;

namespace {

using Env = std::map<std::string, std::string>;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string TempDir() {
  char dir[] = "/tmp/parlix_pcsXXXXXX";
  return mkdtemp(dir) ? dir : "";
}

// One PC: parlix headless on the real clock (sped up), started without waiting.
struct Pc {
  pid_t pid = -1;
  std::string dir;
  support::Result result;

  void Start(const std::string& com1, const std::string& keys) {
    RemoveDir();
    dir = TempDir();
    Env env = {{"PC_FRONTEND", "headless"}, {"PC_SCREEN_ATTRS", "1"}, {"PC_SOUND", "off"},
               {"PC_CLOCK", "real"},        {"PC_SPEED", "10"},      {"PC_TIME_LIMIT", "900000"},
               {"PC_SCREEN_LOG", dir + "/screens"}, {"PC_TONE_LOG", dir + "/tones"},
               {"PC_COM1", com1},           {"PC_KEYS", keys}};
    std::vector<std::string> vars;
    for (char** e = environ; *e; ++e) {
      std::string v = *e;
      if (!env.count(v.substr(0, v.find('=')))) vars.push_back(v);
    }
    for (auto& [k, v] : env) vars.push_back(k + "=" + v);
    std::vector<char*> envp;
    for (auto& v : vars) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::string path = support::BinDir() + "/parlix", err = dir + "/stderr";
    pid = fork();
    if (pid == 0) {
      int fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(fd, 2);
      int nul = open("/dev/null", O_RDWR);
      dup2(nul, 0);
      dup2(nul, 1);
      char* argv[] = {path.data(), nullptr};
      execve(path.c_str(), argv, envp.data());
      _exit(127);
    }
  }
  // Whether it has ended within ms; collects its logs when it has.
  bool Ended(int ms) {
    for (int i = 0; i < ms / 10 + 1; ++i) {
      int st;
      if (waitpid(pid, &st, WNOHANG) == pid) {
        Collect(st);
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  void Finish() {
    if (pid <= 0) return;
    int st = 0;
    waitpid(pid, &st, 0);
    Collect(st);
  }
  void Kill() {
    if (pid > 0) kill(pid, SIGKILL);
    Finish();
  }
  std::string Dumps() { return ReadAll(dir + "/screens"); }
  ~Pc() {
    if (pid > 0) Kill();
    RemoveDir();
  }

 private:
  void RemoveDir() {
    if (!dir.empty()) std::system(("rm -rf " + dir).c_str());
    dir.clear();
  }
  void Collect(int st) {
    result.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    result.screens = support::ParseDumps(Dumps());
    result.tones = ReadAll(dir + "/tones");
    result.errors = ReadAll(dir + "/stderr");
    pid = -1;
  }
};

// A null-modem cable between two pseudo-terminals, dir/A and dir/B.
struct SocatPair {
  pid_t pid = -1;
  std::string dir = TempDir(), a = dir + "/A", b = dir + "/B";
  SocatPair() {
    std::string la = "pty,raw,echo=0,link=" + a, lb = "pty,raw,echo=0,link=" + b;
    pid = fork();
    if (pid == 0) {
      int nul = open("/dev/null", O_RDWR);
      dup2(nul, 1);
      dup2(nul, 2);
      execlp("socat", "socat", la.c_str(), lb.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    for (int i = 0; i < 500 && (access(a.c_str(), F_OK) || access(b.c_str(), F_OK)); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  bool Ready() const { return access(a.c_str(), F_OK) == 0 && access(b.c_str(), F_OK) == 0; }
  ~SocatPair() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
    std::system(("rm -rf " + dir).c_str());
  }
};

int FreePort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  close(fd);
  return ntohs(a.sin_port);
}

// B connects once A listens: a refused start is tried again.
void StartConnecting(Pc& b, int port, const std::string& keys) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    b.Start("tcp:127.0.0.1:" + std::to_string(port), keys);
    if (!b.Ended(300)) return;
    ASSERT_EQ(b.result.status, 2) << b.result.errors;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  FAIL() << "the listening side never answered";
}

const support::Screen& Find(const support::Result& r, const std::string& text) {
  const support::Screen* s = r.Find(text);
  if (!s) throw std::runtime_error("no screen with \"" + text + "\"; last:\n" + r.Last().ToString());
  return *s;
}

TEST(TwoPcs, LinesGoBothWaysOverAPtyPairAndEscEndsBothSides) {
  SocatPair cable;
  ASSERT_TRUE(cable.Ready()) << "socat did not make the pty pair";
  Pc a, b;
  a.Start(cable.a,
          "until=\"Kelvarno\" \"hola\" Enter until=\"Send[Enviado]->Puerto 01\" dump wait=1500 "
          "\"llama\" Enter wait=1500 \"a  b\" Enter wait=1500 \"casa\" Enter wait=1500 \"arco\" Enter "
          "wait=1500 Esc until=\"Pulse <ENTER> Para Continuar\" dump Enter");
  b.Start(cable.b, "until=\"Receive[Recibido]<-Puerto 01\" dump until=\"SE DESCONECTO\" dump Enter");
  a.Finish();
  b.Finish();
  ASSERT_EQ(a.result.status, 0) << a.result.errors;
  ASSERT_EQ(b.result.status, 0) << b.result.errors;

  const auto& sent = Find(a.result, "Send[Enviado]->Puerto 01");
  EXPECT_EQ(sent.Text(1, 1, 24), "Send[Enviado]->Puerto 01");
  EXPECT_EQ(sent.Attr(1, 1), 0x4E);  // 14 on 4
  EXPECT_EQ(sent.Text(2, 3, 4), "hola");  // the echo on row 3

  const auto& received = Find(b.result, "Receive[Recibido]<-Puerto 01");
  EXPECT_EQ(received.Text(1, 1, 28), "Receive[Recibido]<-Puerto 01");

  const auto& ended = Find(b.result, "SE DESCONECTO LA OTRA PC...OPRIME ENTER");
  const char* lines[] = {" hola ", " llama ", " a  b ", " casa ", " arco "};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(ended.Text(1, 3 + i, int(std::strlen(lines[i]))), lines[i]) << ended.ToString();
  EXPECT_EQ(ended.Text(6, 14, 54), "  SE DESCONECTO LA OTRA PC...OPRIME ENTER             ");
  EXPECT_EQ(ended.Text(4, 12, 3), "███");
  EXPECT_EQ(ended.Text(5, 13, 2), "╔═");

  const auto& bye = Find(a.result, "Pulse <ENTER> Para Continuar");
  EXPECT_EQ(bye.Text(6, 14, 54), "         Pulse <ENTER> Para Continuar                 ");
  EXPECT_EQ(bye.Attr(15, 14), 0x4E);
  // The siren of the exit screen: two sweeps.
  for (auto* r : {&a.result, &b.result}) {
    size_t sweeps = 0;
    for (size_t at = 0; (at = r->tones.find("glide 440-3519 300", at)) != std::string::npos; ++at) ++sweeps;
    EXPECT_EQ(sweeps, 2u) << r->tones;
  }
}

TEST(TwoPcs, OverTcpTheResultsScrollByTwoRowsAfterFourteenLines) {
  int port = FreePort();
  std::string keys = "until=\"Kelvarno\" ";
  for (int i = 1; i <= 15; ++i) keys += "\"l" + std::string(i < 10 ? "0" : "") + std::to_string(i) + "\" Enter wait=1500 ";
  keys += "Esc until=\"Pulse <ENTER>\" Enter";
  Pc a, b;
  a.Start("tcp-listen:" + std::to_string(port), keys);
  StartConnecting(b, port, "until=\"l15\" dump until=\"SE DESCONECTO\" Enter");
  a.Finish();
  b.Finish();
  ASSERT_EQ(a.result.status, 0) << a.result.errors;
  ASSERT_EQ(b.result.status, 0) << b.result.errors;
  EXPECT_NE(a.result.errors.find("esperando al otro PC en el puerto " + std::to_string(port)), std::string::npos)
      << a.result.errors;
  const auto& s = Find(b.result, "l15");
  for (int i = 3; i <= 14; ++i) {
    char want[8];
    std::snprintf(want, sizeof want, " l%02d ", i);
    EXPECT_EQ(s.Text(1, i, 5), want) << s.ToString();
  }
  EXPECT_EQ(s.Text(1, 15, 5), " l15 ");
  EXPECT_EQ(s.Text(31, 1, 12), "<Resultados>");
}

TEST(TwoPcs, APeerThatVanishesLeavesASilentLine) {
  int port = FreePort();
  Pc a, b;
  a.Start("tcp-listen:" + std::to_string(port), "until=\"Receive[Recibido]\" wait=100000000");
  StartConnecting(b, port,
                  "until=\"Kelvarno\" \"uno\" Enter until=\"Send[Enviado]\" dump wait=3000 \"dos\" Enter "
                  "wait=3000 dump");
  for (int i = 0; i < 1000 && b.Dumps().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  a.Kill();
  b.Finish();
  EXPECT_EQ(b.result.status, 0) << b.result.errors;
  EXPECT_EQ(b.result.Last().Text(1, 4, 5), " dos ");
}

TEST(TwoPcs, ALineThatCannotBeHadEndsWithStatusTwoAndOneLine) {
  struct Case {
    std::string com1, says;
  };
  const Case cases[] = {
      {"/dev/ttyNoSuchPort", "parlix: COM1: no se puede abrir /dev/ttyNoSuchPort: no existe\n"},
      {"tcp:127.0.0.1:" + std::to_string(FreePort()), "conexión rechazada\n"},
  };
  for (const Case& c : cases) {
    auto r = support::RunProgram("parlix", {{"PC_COM1", c.com1}, {"PC_KEYS", "Esc"}});
    EXPECT_EQ(r.status, 2) << c.com1;
    EXPECT_TRUE(r.screens.empty());
    EXPECT_NE(r.errors.find(c.says), std::string::npos) << r.errors;
  }
}

}  // namespace
