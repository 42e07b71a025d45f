#include <string>
#include <vector>

#include "platform/machine.h"
#include "shell/menu.h"
#include "shell/program.h"

int main(int argc, char** argv) {
  pc::Boot(argc, argv,
           {"kelvarno", "1.0", "programas de teoría de sistemas operativos (menú de barras)", "[NO_RATON]"});
  shell::SetCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  shell::RunKelvarno();
}
