#include "shell/program_state.h"

namespace shell {

bool Dos71 = false;

}  // namespace shell
