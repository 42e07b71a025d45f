#include "platform/machine.h"
#include "dispatcher/program.h"

namespace {

constexpr pc::ProgramSetting kSettings[] = {
    {"DISPATCHER_TRAZA", "fichero al que cada método añade su traza (JSON Lines)"},
    {"DISPATCHER_TIEMPOS", "los cinco tiempos de CPU, t1,t2,t3,t4,t5, cada uno de 0 a 9; por omisión sorteados"},
    {"DISPATCHER_PRIORIDADES", "las cinco clases, p. ej. A,M,B,A,B (Alta, Media, Baja); por omisión sorteadas"},
    {"DISPATCHER_BLOQUEOS", "si o no (no: ningún proceso se bloquea); por omisión si"},
};

constexpr const char* kUnused[] = {"PC_COM1", "PC_GRAPHICS_LOG", "PC_GRAPHICS_FONTS"};

}  // namespace

int main(int argc, char** argv) {
  pc::Boot(argc, argv,
           {{"dispatcher", "1.0", "los cinco métodos de planificación de procesos, línea a línea", "", {},
             kSettings, kUnused}});
  dispatcher::RunDispatcher();
  pc::Shutdown(0);
}
