// The program's menu table, in the order the engine receives it. An entry belongs to
// the menu above it; a sub-item to the submenu entry above it.
#include "platform/cp437.h"
#include "kelvarno/program.h"

namespace kelvarno {

namespace {

using namespace pc::literals;

enum class Kind { Menu, Item, Submenu, SubItem };

struct Row {
  Kind kind;
  std::string_view name;
  std::string_view description;
  uint8_t code = 0;
  // Under a DOS before 7.10: another name and description, or no entry at all.
  std::string_view oldName = {};
  std::string_view oldDescription = {};
  bool onlyDos71 = false;
};

constexpr Row kMenuTable[] = {
    {Kind::Menu, "Directorio", " SE MUESTRA TODO LO QUE SE PUEDE HACER CON UN Directorio"},
    {Kind::Item, "CAMBIAR DIRECTORIO", " ES POSIBLE CAMBIAR DE DIRECTORIO", 63},
    {Kind::Item, "CREAR DIRECTORIO  ", " SE CREA UN DIRECTORIO IGUAL QUE MKDIR", 64},
    {Kind::Item, "BORRAR DIRECTORIO ", " BORRAMOS UN DIRECTORIO CON NOMBRE LARGO", 65, {}, " BORRAMOS UN DIRECTORIO"},
    {Kind::Item, "SIMBOLO \"MSDOS\"   ", " UNA SALIDA TEMPORAL AL SIMBOLO \"MSDOS\"", 32, "SALIDA AL \"DOS\"   ",
     " UNA SALIDA TEMPORAL AL \"DOS\""},
    {Kind::Item, "TERMINAR PROGRAMA ", " SE FINALIZA TOTALMENTE EL PROGRAMA", 45},
    {Kind::Menu, "Archivo", " MANIPULADOR DE ARCHIVOS"},
    {Kind::Item, "COPIAR ARCHIVO", " COPIA ARCHIVOS MAS RAPIDO QUE \"COPY\" ", 102},
    {Kind::Item, "BORRAR ARCHIVO", " BORRA TOTALMENTE UN ARCHIVO", 105},
    {Kind::Item, "RENOMBRAR ARCHIVO", " INTERCAMBIA EL NOMBRE DE UN ARCHIVO POR OTRO NUEVO", 120},
    {Kind::Menu, "Kelvarno", " Programas de Teoria y Kelvarno"},
    {Kind::Submenu, "Despachador de procesos", " Es un Despachador de Procesos que usa 5 metodos "},
    {Kind::SubItem, "Metodo SPF", " Primero el más corto que se procesa "_cp, 130},
    {Kind::SubItem, "Metodo FIFO", " Primero en llegar...primero en ser procesado ", 131},
    {Kind::SubItem, "Metodo ROUND-ROBIN(QUANTUM)",
     " Round-Robin(Quantum) = Un Tiempo asignado a cada proceso por Rotacion", 132},
    {Kind::SubItem, "Metodo PRIORIDADES", " Prioridades: A=Alta...M=Media....B=Baja=Ultimo a Ejecutar", 133},
    {Kind::SubItem, "Metodo QUANTUM PRIORIDADES", " Quantum-Prioridades=Rotación por Prioridades"_cp, 134},
    {Kind::Submenu, "Gestor de Memoria",
     " Despachador de Procesos(Quantum-Prioridades) Con: \"Gestión de Memoria\""_cp},
    {Kind::SubItem, "Quantum-Prioridades", " Quantum_Prioridades Usando Partición Dinámica "_cp, 30},
    {Kind::Submenu, "Productor-Consumidor", " Procesos que compiten por los recursos del sistema"},
    {Kind::SubItem, "Cajero Automatico", " Algoritmo: productor-consumidor haciendo uso de semaforos ", 135},
    {Kind::Submenu, "Barberia", " Algoritmo haciendo uso de semaforos"},
    {Kind::SubItem, "Barberia Equitativa", " Problema de la Barberia equitativa (En total procesa 50 clientes) ",
     136},
    {Kind::Submenu, "Filosofos", " Algoritmo libre de exclusión e inanición. (Hace uso de semaforos)"_cp},
    {Kind::SubItem, "Cena de Filosofos", " Problema de los 5 Filosofos que cenan spaghetti con tenedores ", 137},
    {Kind::Menu, "Datos del Sist.", " HORA ACTUAL..FECHA ACTUAL..PROTECTOR..CAMBIAR MENSAJE PROTECTOR, ETC."},
    {Kind::Item, "FECHA DEL SISTEMA", " SABER LA FECHA DEL SISTEMA", 33},
    {Kind::Item, "CAMBIAR LA HORA", " CAMBIAR LA HORA DEL SISTEMA", 109},
    {Kind::Item, "PROTECTOR DE MONITOR", " PROTEGE EL MONITOR DE UN POSIBLE \"CALENTAMIENTO\"", 107},
    {Kind::Item, "MENSAJE DEL PROTECTOR", " ES CAMBIAR EL MENSAJE ACTUAL POR OTRO", 106},
    {Kind::Item, "ACTIVAR EN MEMORIA PROTECTOR",
     " SE ACTIVA EN MEMORIA QUEDANDO RESIDENTE(tsr) EL PROTECTOR DE MONITOR", 19, {}, {}, true},
    {Kind::Menu, "Acerca", " DATOS IMPORTANTES"},
    {Kind::Item, " SoftWare ", " DATOS DEL AUTOR ", 112},
};

}  // namespace

void BuildProgramMenu(shell::MenuBar& bar) {
  std::string_view menu, submenu;
  for (const Row& row : kMenuTable) {
    if (row.onlyDos71 && !shell::Dos71) continue;
    const std::string_view name = !shell::Dos71 && !row.oldName.empty() ? row.oldName : row.name;
    const std::string_view description =
        !shell::Dos71 && !row.oldDescription.empty() ? row.oldDescription : row.description;
    switch (row.kind) {
      case Kind::Menu:
        menu = name;
        shell::AddMenu(bar, name, description);
        break;
      case Kind::Item: shell::AddItem(bar, menu, name, description, row.code); break;
      case Kind::Submenu:
        submenu = name;
        shell::AddSubmenu(bar, menu, name, description);
        break;
      case Kind::SubItem: shell::AddSubItem(bar, menu, submenu, name, description, row.code); break;
    }
  }
}

}  // namespace kelvarno
