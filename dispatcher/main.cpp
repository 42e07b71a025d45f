#include "dispatcher/program.h"
#include "platform/machine.h"

int main(int argc, char** argv) {
  pc::Boot(argc, argv, {"dispatcher", "1.0", "line-by-line CPU scheduling demonstrations", ""});
  dispatcher::RunDispatcher();
  pc::Shutdown(0);
}
