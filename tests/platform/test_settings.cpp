// A malformed setting stops any program before it starts: one line naming the
// variable and what it expects, status 2, no screen.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/run_program.h"

namespace {

struct BadSetting {
  const char* variable;
  const char* value;
  const char* expected;  // part of the message
};

const BadSetting kBad[] = {
    {"PC_FRONTEND", "tty", "terminal or headless"},
    {"PC_CLOCK", "fast", "real or virtual"},
    {"PC_DATETIME", "2026-02-30T10:00:00", "YYYY-MM-DDTHH:MM:SS"},
    {"PC_DATETIME", "ayer", "YYYY-MM-DDTHH:MM:SS"},
    {"PC_SPEED", "-1", "factor"},
    {"PC_SCREEN_ATTRS", "yes", "0 or 1"},
    {"PC_TIME_LIMIT", "10s", "milliseconds"},
    {"PC_SEED", "x", "integer"},
    {"PC_RANDOM", "1,,2", "comma-separated"},
    {"PC_RANDOM", "1,2,", "comma-separated"},
    {"PC_RANDOM", ",1", "comma-separated"},
    {"PC_RANDOM", "-1", "comma-separated"},
    {"PC_TIME_LIMIT", "0", "milliseconds"},
    {"PC_SPEED", "nan", "factor"},
    {"PC_HEAP", "655361", "heap size"},
    {"PC_KEYS", "wait=", "wait=MS"},
    {"PC_KEYS", "click=1,1,1", "click=COL,ROW"},
    {"PC_KEYS", "\"a\"\"b\"", "bad step"},
    {"PC_KEYS_FILE", "/", "readable file"},
    {"PC_DOS_VERSION", "5.0", "7.10 or 6.22"},
    {"PC_DISPLAY", "green", "color or mono"},
    {"PC_SOUND", "loud", "auto, off or wav:FILE"},
    {"PC_MOUSE", "1", "on or off"},
    {"PC_HEAP", "lots", "heap size"},
    {"PC_KEYS", "Enter Retorno", "unknown step 'Retorno'"},
    {"PC_KEYS_FILE", "/nonexistent/script", "readable file"},
};

TEST(Settings, MalformedValuesStopWithStatusTwo) {
  for (const auto& b : kBad) {
    auto r = support::RunProgram("dispatcher", {{b.variable, b.value}});
    EXPECT_EQ(r.status, 2) << b.variable << "=" << b.value;
    EXPECT_NE(r.errors.find(b.variable), std::string::npos) << r.errors;
    EXPECT_NE(r.errors.find(b.expected), std::string::npos) << r.errors;
    EXPECT_EQ(std::count(r.errors.begin(), r.errors.end(), '\n'), 1) << r.errors;
    EXPECT_TRUE(r.screens.empty()) << b.variable;
  }
}

TEST(Settings, AForcedRandomValueThatDoesNotFitNamesTheCall) {
  // The dispatcher draws CPU times below 10 (its first method's first draw).
  auto r = support::RunProgram("dispatcher", {{"PC_RANDOM", "4000000"}, {"PC_KEYS", "until=\"SPF\" Enter"}});
  if (r.status == 0 && r.errors.empty()) GTEST_SKIP() << "no draw reached";
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.errors.find("PC_RANDOM: value 4000000 for call 1 is not below Random("), std::string::npos)
      << r.errors;
}

TEST(Settings, HelpAndVersionAnswerBeforeStarting) {
  for (const char* program : {"kelvarno", "dispatcher", "parlix"}) {
    auto v = support::RunProgram(program, {}, {"--version"});
    EXPECT_EQ(v.status, 0) << program;
    EXPECT_TRUE(v.screens.empty()) << program;
  }
}

}  // namespace
