// However a program ends by itself (Shutdown, DOS exit, the bootstrap, or returning
// from main), it exits with its own status after a last dump. Each case boots a real
// machine in a child process, as a program would.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/bios.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/machine.h"
#include "tests/support/run_program.h"

namespace {

struct Ending {
  const char* name;
  void (*end)();
  int status;
};

void ByShutdown() { pc::Shutdown(5); }
void ByDosExit() { pc::dos::Exit(6); }
void ByBootstrap() { pc::bios::Bootstrap(); }
void ByReturningFromMain() { std::exit(4); }  // what returning 4 from main does

void PrintTo(const Ending& e, std::ostream* os) { *os << e.name; }

class ProgramEnd : public ::testing::TestWithParam<Ending> {};

TEST_P(ProgramEnd, ExitsWithItsOwnStatusAfterALastDump) {
  const Ending& e = GetParam();
  std::string log = testing::TempDir() + "/end_" + e.name + ".txt";
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    setenv("PC_FRONTEND", "headless", 1);
    setenv("PC_SCREEN_LOG", log.c_str(), 1);
    setenv("PC_KEYS", "", 1);
    static char name[] = "ending";
    char* argv[] = {name, nullptr};
    pc::Boot(1, argv, {"ending", "1.0", "test", ""});
    pc::con::Write("adios");
    e.end();
    _exit(99);
  }
  int st = 0;
  ASSERT_EQ(waitpid(pid, &st, 0), pid);
  ASSERT_TRUE(WIFEXITED(st));
  EXPECT_EQ(WEXITSTATUS(st), e.status);
  std::ifstream in(log);
  std::stringstream ss;
  ss << in.rdbuf();
  auto dumps = support::ParseDumps(ss.str());
  ASSERT_EQ(dumps.size(), 1u) << ss.str();
  EXPECT_EQ(dumps[0].Text(1, 1, 5), "adios");
}

INSTANTIATE_TEST_SUITE_P(Table, ProgramEnd,
                         ::testing::Values(Ending{"shutdown", &ByShutdown, 5}, Ending{"dos_exit", &ByDosExit, 6},
                                           Ending{"bootstrap", &ByBootstrap, 0},
                                           Ending{"return_from_main", &ByReturningFromMain, 4}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
