// "CREAR DIRECTORIO": a directory created under the entry's name.
#include "filetools/tools.h"
#include "platform/dos.h"
#include "shell/error_box.h"

namespace filetools {

namespace {

constexpr DialogLayout kLayout{"Crear Directorio", "Crear Dir: ", {}, {34, false}};

bool MakePass(DialogState& s) {
  const std::string entry = ReadEntry(23, 13, 43, s.accepted);
  s.directoryName.Assign(entry);
  if (entry.empty()) return false;
  s.result = static_cast<int16_t>(pc::dos::MkDir(entry));
  if (s.result != 0) shell::ShowErrorBox(s.result);
  else ShowDone(23, 13, "EL DIRECTORIO HA SIDO CREADO", 2000);
  return true;
}

}  // namespace

void MakeDirDialog(DialogState& state) { RunDialog(state, kLayout, MakePass); }

}  // namespace filetools
