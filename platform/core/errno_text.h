// What a host failure (an errno value) means, in the programs' language.
#pragma once

#include <string>

namespace pc::core {

// "no queda espacio en el dispositivo" for ENOSPC; the C library's text for a code this
// table does not know.
std::string ErrnoText(int err);

// "NAME: no se pudo escribir (REASON)", the line of an output that failed.
std::string WriteFailedText(const std::string& name, int err);
// "NAME: no se puede escribir en este fichero (REASON)", an output that cannot be opened.
std::string CannotWriteText(const std::string& name, int err);

}  // namespace pc::core
