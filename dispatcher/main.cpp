#include "dispatcher/program.h"
#include "platform/machine.h"

int main(int argc, char** argv) {
  pc::Boot(argc, argv, {"dispatcher", "1.0", "despachador de procesos: los cinco métodos de planificación, línea a línea", ""});
  dispatcher::RunDispatcher();
  pc::Shutdown(0);
}
