#include "platform/console.h"
#include "platform/machine.h"

int main(int argc, char** argv) {
  pc::Boot(argc, argv, {"parlix", "1.0", "parlix", ""});
  pc::con::ClrScr();
  pc::con::Write("parlix");
  pc::Shutdown(0);
}
