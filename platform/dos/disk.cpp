// DOS disk services: drive C: is the file system that holds the current directory.
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <string>

#include "platform/dos.h"
#include "platform/dos/dos_internal.h"

namespace pc::dos {

using namespace detail;

namespace {

constexpr int kCurrentDrive = 0, kDriveC = 3;

// statvfs of the current drive, or false when it cannot be used (another drive, or a
// current directory removed from under the program).
bool CurrentFileSystem(int drive, struct statvfs& fs) {
  if (drive != kCurrentDrive && drive != kDriveC) return false;
  struct stat here;
  if (::stat(".", &here) != 0 || here.st_nlink == 0) return false;
  return ::statvfs(".", &fs) == 0;
}

int64_t BlockSize(const struct statvfs& fs) {
  return int64_t(fs.f_frsize ? fs.f_frsize : fs.f_bsize);
}

}  // namespace

int64_t DiskFree(int drive) {
  DosCall();
  struct statvfs fs;
  if (!CurrentFileSystem(drive, fs)) return -1;
  return int64_t(fs.f_bavail) * BlockSize(fs);
}

int64_t DiskSize(int drive) {
  DosCall();
  struct statvfs fs;
  if (!CurrentFileSystem(drive, fs)) return -1;
  return int64_t(fs.f_blocks) * BlockSize(fs);
}

int64_t DiskFreeFor(std::string_view path) {
  DosCall();
  std::string host;
  if (HostPath(path, host) != kOk || host.empty()) return -1;
  // The file a link names is the one written, on its own file system.
  const std::string dir = Parent(Resolved(host));
  struct stat st;
  struct statvfs fs;
  if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_nlink == 0) return -1;
  if (::statvfs(dir.c_str(), &fs) != 0) return -1;
  return int64_t(fs.f_bavail) * BlockSize(fs);
}

char CurrentDrive() { return 'C'; }

}  // namespace pc::dos
