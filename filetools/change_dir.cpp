// "CAMBIAR DIRECTORIO": the current directory changed to the entry.
#include "filetools/tools.h"
#include "platform/dos.h"
#include "shell/error_box.h"

namespace filetools {

namespace {

constexpr DialogLayout kLayout{"Cambiar Directorio", "Cambiar a: ", {}, {33, false}};

bool ChangePass(DialogState& s) {
  const std::string entry = ReadEntry(22, 13, 43, s.accepted);
  s.directoryName.Assign(entry);
  if (entry.empty()) return false;
  s.result = static_cast<int16_t>(pc::dos::ChDir(entry));
  if (s.result != 0) shell::ShowErrorBox(s.result);
  return true;
}

}  // namespace

void ChangeDirDialog(DialogState& state) { RunDialog(state, kLayout, ChangePass); }

}  // namespace filetools
