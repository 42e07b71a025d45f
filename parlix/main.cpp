// parlix: chat between two PCs joined by a null-modem cable on COM1.
#include "parlix/parlix1.h"
#include "platform/machine.h"

int main(int argc, char** argv) {
  pc::ProgramInfo info{"parlix", "1.0", "chat entre dos PC por el puerto serie COM1 (la línea la elige PC_COM1)", ""};
  info.usesCom1 = true;
  pc::Boot(argc, argv, info);
  pc::Shutdown(parlix1::main());
}
