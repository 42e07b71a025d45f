// An output the run cannot write (a full disk) is never a silent success: one line
// naming the output and the reason, status 2, once the run is over.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/run_program.h"

namespace {

struct FullOutput {
  support::Env env;
  std::vector<std::string> args;
  const char* stdoutPath;
  const char* line;  // the whole of standard error
};

// The dispatcher's opening sounds its tones before the menu comes up.
const char* kToMenuAndOut = "until=\"Salir\" Esc";

TEST(OutputFailures, AFullOutputEndsWithOneLineAndStatusTwo) {
  const FullOutput cases[] = {
      {{{"PC_SCREEN_LOG", "/dev/full"}}, {}, "/dev/null",
       "dispatcher: PC_SCREEN_LOG=/dev/full: no se pudo escribir (no queda espacio en el dispositivo)\n"},
      {{{"PC_TONE_LOG", "/dev/full"}}, {}, "/dev/null",
       "dispatcher: PC_TONE_LOG=/dev/full: no se pudo escribir (no queda espacio en el dispositivo)\n"},
      {{{"PC_SOUND", "wav:/dev/full"}}, {}, "/dev/null",
       "dispatcher: PC_SOUND=wav:/dev/full: no se pudo escribir (no queda espacio en el dispositivo)\n"},
      // Unset, the screen log is standard output.
      {{{"PC_SCREEN_LOG", ""}}, {}, "/dev/full",
       "dispatcher: la salida estándar: no se pudo escribir (no queda espacio en el dispositivo)\n"},
      {{}, {"--version"}, "/dev/full", "dispatcher: la salida estándar: no se pudo escribir (no queda espacio en el dispositivo)\n"},
      {{}, {"--help"}, "/dev/full", "dispatcher: la salida estándar: no se pudo escribir (no queda espacio en el dispositivo)\n"},
  };
  for (const auto& c : cases) {
    support::Env env = c.env;
    env.push_back({"PC_KEYS", kToMenuAndOut});
    auto r = support::RunProgram("dispatcher", env, c.args, c.stdoutPath);
    EXPECT_EQ(r.status, 2) << c.line;
    EXPECT_EQ(r.errors, c.line);
  }
}

TEST(OutputFailures, TheSameRunWithRoomForItsOutputSucceeds) {
  auto r = support::RunProgram("dispatcher", {{"PC_KEYS", kToMenuAndOut}});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.errors, "");
  EXPECT_FALSE(r.screens.empty());
  EXPECT_NE(r.tones.find("tone"), std::string::npos);
}

}  // namespace
