// DOS file services: handles over host file descriptors, delete, rename, identity.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>

#include "platform/dos.h"
#include "platform/dos/dos_internal.h"
#include "platform/host/rename.h"

namespace pc::dos {

using namespace detail;

namespace {

// DOS gives handles 0..4 to its standard devices; files get 5.. up to the limit of
// open files a program's FILES= line allowed.
constexpr int kFirstHandle = 5;
constexpr int kMaxOpenFiles = 15;
std::array<int, kMaxOpenFiles> g_fds = [] {
  std::array<int, kMaxOpenFiles> a{};
  a.fill(-1);
  return a;
}();

int* Slot(int handle) {
  int i = handle - kFirstHandle;
  if (i < 0 || i >= kMaxOpenFiles || g_fds[size_t(i)] < 0) return nullptr;
  return &g_fds[size_t(i)];
}

int FreeHandle() {
  for (int i = 0; i < kMaxOpenFiles; ++i)
    if (g_fds[size_t(i)] < 0) return i + kFirstHandle;
  return -1;
}

int OpenHost(std::string_view path, int flags, bool writing, int& handle) {
  std::string host;
  if (int rc = HostPath(path, host)) return rc;
  int h = FreeHandle();
  if (h < 0) return kTooManyOpenFiles;
  if (writing && ReadOnlyFile(host)) return kAccessDenied;
  int fd = ::open(host.c_str(), flags | O_CLOEXEC, 0666);
  if (fd < 0) return FromErrno(errno, host, Looking::File);
  struct stat st;
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {  // DOS opens no directory as a file
    ::close(fd);
    return kAccessDenied;
  }
  g_fds[size_t(h - kFirstHandle)] = fd;
  handle = h;
  return kOk;
}

bool StatOf(std::string_view path, struct stat& st) {
  std::string host;
  return HostPath(path, host) == kOk && ::stat(host.c_str(), &st) == 0;
}

}  // namespace

int Open(std::string_view path, OpenMode mode, int& handle) {
  DosCall();
  switch (mode) {
    case OpenMode::Read: return OpenHost(path, O_RDONLY, false, handle);
    case OpenMode::Write: return OpenHost(path, O_WRONLY, true, handle);
    case OpenMode::ReadWrite: return OpenHost(path, O_RDWR, true, handle);
  }
  return kInvalidAccessCode;
}

int Create(std::string_view path, int& handle) {
  DosCall();
  return OpenHost(path, O_RDWR | O_CREAT | O_TRUNC, true, handle);
}

int Read(int handle, void* buffer, unsigned count, unsigned& got) {
  DosCall();
  got = 0;
  int* fd = Slot(handle);
  if (!fd) return kInvalidHandle;
  auto* p = static_cast<char*>(buffer);
  // At the end of the file a read gives fewer bytes (0 at the very end), as DOS does.
  while (got < count) {
    ssize_t n = ::read(*fd, p + got, count - got);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno == EBADF ? kAccessDenied : kReadFault;  // EBADF: not open for reading
    }
    got += unsigned(n);
  }
  return kOk;
}

int Write(int handle, const void* buffer, unsigned count, unsigned& written) {
  DosCall();
  written = 0;
  int* fd = Slot(handle);
  if (!fd) return kInvalidHandle;
  auto* p = static_cast<const char*>(buffer);
  while (written < count) {
    ssize_t n = ::write(*fd, p + written, count - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno == EBADF ? kAccessDenied : kWriteFault;  // EBADF: not open for writing
    }
    written += unsigned(n);
  }
  return kOk;
}

int Close(int handle) {
  DosCall();
  int* fd = Slot(handle);
  if (!fd) return kInvalidHandle;
  int rc = ::close(*fd);
  int err = errno;
  *fd = -1;  // the descriptor is gone even when close reports a late write error
  return rc == 0 || err == EINTR ? kOk : kWriteFault;
}

int FileSize(int handle, int64_t& size) {
  DosCall();
  size = 0;
  int* fd = Slot(handle);
  if (!fd) return kInvalidHandle;
  struct stat st;
  if (::fstat(*fd, &st) != 0) return kInvalidHandle;
  size = int64_t(st.st_size);
  return kOk;
}

int Delete(std::string_view path) {
  DosCall();
  std::string host;
  if (int rc = HostPath(path, host)) return rc;
  struct stat st;
  if (::lstat(host.c_str(), &st) != 0) return FromErrno(errno, host, Looking::File);
  if (S_ISDIR(st.st_mode)) return kAccessDenied;
  if (S_ISREG(st.st_mode) && !(st.st_mode & S_IWUSR)) return kAccessDenied;  // read-only
  if (::unlink(host.c_str()) != 0) return FromErrno(errno, host, Looking::File);
  return kOk;
}

int Rename(std::string_view from, std::string_view to) {
  DosCall();
  if (DriveOf(from) != DriveOf(to)) return kNotSameDevice;
  std::string src, dst;
  if (int rc = HostPath(from, src)) return rc;
  if (int rc = HostPath(to, dst)) return rc;
  struct stat st;
  if (::lstat(src.c_str(), &st) != 0) return FromErrno(errno, src, Looking::File);
  // DOS never replaces an existing file by renaming onto it, not even for root.
  int err = host::RenameNoReplace(src.c_str(), dst.c_str());
  if (err == 0) return kOk;
  if (err == EEXIST) return kAccessDenied;
  // The source exists, so a missing name here is the target's directory.
  return FromErrno(err, dst, Looking::Directory);
}

bool SameFile(std::string_view a, std::string_view b) {
  DosCall();
  struct stat sa, sb;
  return StatOf(a, sa) && StatOf(b, sb) && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool Exists(std::string_view path) {
  DosCall();
  struct stat st;
  return StatOf(path, st);
}

bool IsDirectory(std::string_view path) {
  DosCall();
  struct stat st;
  return StatOf(path, st) && S_ISDIR(st.st_mode);
}

}  // namespace pc::dos
