#include "course/batch.h"

#include <cstdio>

#include "platform/machine.h"

namespace course::batch {

bool Active() { return pc::BatchRun(); }

void Follow(std::string_view script) { pc::FollowScript(script); }

void Print(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

bool ReadLine(std::string& line) {
  line.clear();
  for (int c; (c = std::getchar()) != EOF;) {
    if (c == '\n') return true;
    line += char(c);
  }
  return !line.empty();
}

bool InputIsTerminal() { return pc::StandardInputIsTerminal(); }
bool OutputIsTerminal() { return pc::StandardOutputIsTerminal(); }

}  // namespace course::batch
