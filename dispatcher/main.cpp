#include "platform/console.h"
#include "platform/machine.h"

int main(int argc, char** argv) {
  pc::Boot(argc, argv, {"dispatcher", "1.0", "dispatcher", ""});
  pc::con::ClrScr();
  pc::con::Write("dispatcher");
  pc::Shutdown(0);
}
