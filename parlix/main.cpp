// parlix: chat between two PCs joined by a null-modem cable on COM1; --ejecutar and
// --adios run the library's program runner and goodbye screen instead.
#include <cstring>

#include "parlix/parlix1.h"
#include "parlix/unid.h"
#include "platform/machine.h"

int main(int argc, char** argv) {
  enum class Que { Chat, Ejecutar, Adios } que = Que::Chat;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--ejecutar") == 0) que = Que::Ejecutar;
    if (std::strcmp(argv[i], "--adios") == 0) que = Que::Adios;
  }
  pc::ProgramInfo info{"parlix", "1.0",
                       "chat entre dos PC por el puerto serie COM1 (la línea la elige PC_COM1); "
                       "--ejecutar abre el ejecutor de programas y --adios la pantalla de despedida",
                       "[--ejecutar | --adios]"};
  info.usesCom1 = que == Que::Chat;
  pc::Boot(argc, argv, info);
  switch (que) {
    case Que::Ejecutar: pc::Shutdown(EXIT_DOS());
    case Que::Adios: ADIOS(); pc::Shutdown(0);
    case Que::Chat: break;
  }
  pc::Shutdown(parlix1::main());
}
