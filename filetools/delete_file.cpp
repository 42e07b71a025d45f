// "BORRAR ARCHIVO": the named file deleted, without a question.
#include "filetools/tools.h"
#include "platform/dos.h"
#include "shell/error_box.h"

namespace filetools {

namespace {

constexpr DialogLayout kLayout{"Borrar Archivo", "Borrar Archivo: ", {}, {34, false}};

bool DeletePass(DialogState& s) {
  const std::string entry = ReadEntry(28, 13, 38, s.accepted);
  s.fileName.Assign(entry);
  if (entry.empty()) return false;
  s.file.name.Assign(entry);
  s.result = static_cast<int16_t>(pc::dos::Delete(entry));
  if (s.result != 0) {
    shell::ShowErrorBox(s.result);
  } else {
    toolkit::SaveScreen(s.messageSnapshot);
    ShowDone(23, 13, "EL ARCHIVO HA SIDO BORRADO", 2000);
    toolkit::RestoreScreen(s.messageSnapshot);
  }
  return true;
}

}  // namespace

void DeleteFileDialog(DialogState& state) { RunDialog(state, kLayout, DeletePass); }

}  // namespace filetools
