// The page's file system has one user and no no-replace rename: looking first is exact.
#include <stdio.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/host/rename.h"

namespace pc::host {

int RenameNoReplace(const char* from, const char* to) {
  struct stat st;
  if (::lstat(to, &st) == 0) return EEXIST;
  return ::rename(from, to) == 0 ? 0 : errno;
}

}  // namespace pc::host
