// Renaming a file without ever replacing one already at the new name.
#pragma once

namespace pc::host {

// 0, or the errno of the failure (EEXIST when the new name is taken).
int RenameNoReplace(const char* from, const char* to);

}  // namespace pc::host
