/*
 * Starts the program and picks one of two paths: a comparison of the scheduling methods printed
 * without the menu, or the interactive menu. The tables describe the arguments and environment
 * settings, and reach the platform layer through the info record.
 */
#include <string>
#include <vector>

#include "platform/machine.h"
#include "scheduling/comparison.h"
#include "shell/menu.h"
#include "shell/program.h"

namespace {

constexpr pc::ProgramArg kArgs[] = {
    {"NO_RATON", nullptr, "el menú no usa el ratón (primer argumento, en mayúsculas o minúsculas)", true},
    {"--comparar", nullptr, "pasa una carga por los cinco métodos de planificación y escribe sus medias, sin pantalla"},
    {"--csv", nullptr, "con --comparar, la tabla en CSV para una hoja de cálculo"},
};

constexpr pc::ProgramSetting kSettings[] = {
    {"KELVARNO_CONTACTO", "dirección de contacto de la línea final; por omisión kelvarno@example.org"},
    {"KELVARNO_TRAZA", "fichero al que cada simulación de planificación añade su traza (JSON Lines)"},
    {"KELVARNO_TIEMPOS", "los cinco tiempos de CPU, t1,t2,t3,t4,t5, cada uno de 0 a 9; por omisión sorteados"},
    {"KELVARNO_PRIORIDADES", "las cinco clases, p. ej. A,M,B,A,B (Alta, Media, Baja); por omisión sorteadas"},
    {"KELVARNO_BLOQUEOS", "si o no (no: ningún proceso se bloquea); por omisión si"},
    {"COMSPEC", "intérprete de órdenes de la salida temporal al DOS; por omisión SHELL"},
    {"SHELL", "intérprete de órdenes cuando COMSPEC no está definida"},
};

constexpr const char* kUnused[] = {"PC_COM1"};

}  // namespace

int main(int argc, char** argv) {
  pc::ProgramInfo info{{"kelvarno", "4.0", "programas de teoría de sistemas operativos (menú de barras)",
                        "[NO_RATON] | --comparar [--csv]", kArgs, kSettings, kUnused}};
  // Must be set before Boot, which receives the record.
  info.batchSwitch = "--comparar";
  pc::Boot(argc, argv, info);
  // The comparison branch shuts down with status 0 instead of going on to the menu; --csv is
  // looked at only here.
  if (pc::ArgGiven("--comparar")) {
    scheduling::RunComparison(pc::ArgGiven("--csv"));
    pc::Shutdown(0);
  }
  // The program name is left out, so the first stored argument is the user's first.
  shell::SetCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  shell::RunKelvarno();
}
