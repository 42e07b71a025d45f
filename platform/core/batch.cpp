#include "platform/batch.h"

#include <cstdio>
#include <string>

#include "platform/core/machine_internal.h"
#include "platform/frontend/headless/script.h"
#include "platform/core/state.h"

namespace pc::batch {

bool Active() { return core::M().batch; }

void Follow(std::string_view script) {
  core::Script next;
  std::string error;
  if (!core::ParseScript(std::string(script), next, error)) core::Fail(error);
  core::M().script = next;
}

void Print(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

}  // namespace pc::batch
