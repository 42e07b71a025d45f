// Stand-in until the DOS file, directory, disk and exec services are built.
#include "platform/dos.h"

namespace pc::dos {
int64_t DiskFree(int) { return -1; }
int64_t DiskSize(int) { return -1; }
char CurrentDrive() { return 'C'; }
int ChDir(std::string_view) { return 3; }
int MkDir(std::string_view) { return 5; }
int RmDir(std::string_view) { return 5; }
int GetCurDir(std::string& path) { path = "/"; return 0; }
int Open(std::string_view, OpenMode, int&) { return 2; }
int Create(std::string_view, int&) { return 5; }
int Read(int, void*, unsigned, unsigned& got) { got = 0; return 6; }
int Write(int, const void*, unsigned, unsigned& written) { written = 0; return 6; }
int Close(int) { return 6; }
int FileSize(int, int64_t& size) { size = 0; return 6; }
int Delete(std::string_view) { return 2; }
int Rename(std::string_view, std::string_view) { return 2; }
bool SameFile(std::string_view, std::string_view) { return false; }
bool Exists(std::string_view) { return false; }
bool IsDirectory(std::string_view) { return false; }
std::string GetEnv(std::string_view) { return {}; }
int Exec(std::string_view, std::string_view) { return 2; }
}  // namespace pc::dos
