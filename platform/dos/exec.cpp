// DOS environment and program execution: the command interpreter runs as a host
// program with the screen given to it.
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/core/machine_internal.h"
#include "platform/cp437.h"
#include "platform/dos.h"
#include "platform/dos/dos_internal.h"

extern char** environ;

namespace pc::dos {

using namespace detail;

namespace {

std::string HostEnv(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

// The command tail's words, split on blanks and passed as they are: no shell sees them.
std::vector<std::string> Words(std::string_view tail) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < tail.size()) {
    while (i < tail.size() && (tail[i] == ' ' || tail[i] == '\t')) ++i;
    size_t start = i;
    while (i < tail.size() && tail[i] != ' ' && tail[i] != '\t') ++i;
    if (i > start) words.push_back(cp437::ToUtf8(tail.substr(start, i - start)));
  }
  return words;
}

int SpawnError(int err) {
  switch (err) {
    case ENOMEM:
    case EAGAIN:
    case E2BIG:
      return kOutOfMemory;
    case ENOTDIR:
      return kPathNotFound;
    case EACCES:
    case EPERM:
      return kAccessDenied;
    default:  // ENOENT, ENOEXEC ...
      return kFileNotFound;
  }
}

// Whether the host could start `host`; the screen is not given away for nothing.
int CheckProgram(const std::string& host) {
  struct stat st;
  if (::stat(host.c_str(), &st) != 0) return FromErrno(errno, host, Looking::File);
  if (S_ISDIR(st.st_mode) || ::access(host.c_str(), X_OK) != 0) return kAccessDenied;
  return kOk;
}

// Runs the child and waits for it. Ctrl-C and Ctrl-\ belong to the child meanwhile,
// as they do around system().
int SpawnAndWait(const std::string& program, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t all, none;
  sigfillset(&all);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attr, &all);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
#if defined(__GLIBC__) && __GLIBC_PREREQ(2, 34)
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);  // the serial line, pipes ...
#endif

  struct sigaction ignore {}, oldInt {}, oldQuit {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGINT, &ignore, &oldInt);
  sigaction(SIGQUIT, &ignore, &oldQuit);

  pid_t pid = 0;
  int err = posix_spawn(&pid, program.c_str(), &actions, &attr, argv.data(), environ);
  if (err == 0) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }

  sigaction(SIGINT, &oldInt, nullptr);
  sigaction(SIGQUIT, &oldQuit, nullptr);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  return err == 0 ? kOk : SpawnError(err);
}

}  // namespace

std::string GetEnv(std::string_view name) {
  std::string host = cp437::ToUtf8(name.substr(0, name.find('\0')));
  if (host == "COMSPEC") {
    std::string v = HostEnv("COMSPEC");
    return DosText(v.empty() ? HostEnv("SHELL") : v);
  }
  return DosText(HostEnv(host.c_str()));
}

int Exec(std::string_view program, std::string_view commandTail) {
  DosCall();
  std::string host;
  if (int rc = HostPath(program, host)) return rc;
  if (host.empty()) return kFileNotFound;
  if (int rc = CheckProgram(host)) return rc;
  std::vector<std::string> args = Words(commandTail);
  core::SuspendFrontEnd();
  int rc = SpawnAndWait(host, args);
  core::ResumeFrontEnd();
  return rc;
}

}  // namespace pc::dos
