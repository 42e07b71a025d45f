#include "platform/console.h"
#include "platform/machine.h"

int main(int argc, char** argv) {
  pc::Boot(argc, argv, {"kelvarno", "1.0", "kelvarno", ""});
  pc::con::ClrScr();
  pc::con::Write("kelvarno");
  pc::Shutdown(0);
}
