// Running a host program as the foreground job of the terminal, and following its
// working directory.
#include "platform/host/child.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>

extern char** environ;

namespace pc::host {

namespace {

// The child's working directory as the kernel reports it; empty once it is gone.
std::string WorkingDirectoryOf(pid_t pid) {
  char link[64];
  std::snprintf(link, sizeof link, "/proc/%d/cwd", int(pid));
  char path[PATH_MAX];
  ssize_t n = ::readlink(link, path, sizeof path);
  if (n <= 0 || size_t(n) >= sizeof path) return {};
  return std::string(path, size_t(n));
}

std::string OurWorkingDirectory() {
  char path[PATH_MAX];
  return ::getcwd(path, sizeof path) ? std::string(path) : std::string();
}

// Signals this program must not take while the child has the terminal: the keyboard's
// belong to the child, and handing the terminal back and forth from the background
// would stop this program.
class HeldSignals {
 public:
  explicit HeldSignals(bool keyboard) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    for (int i = 0; i < kCount; ++i) {
      held_[i] = (kSignals[i] != SIGINT && kSignals[i] != SIGQUIT) || keyboard;
      if (held_[i]) sigaction(kSignals[i], &ignore, &old_[i]);
    }
  }
  ~HeldSignals() {
    for (int i = 0; i < kCount; ++i)
      if (held_[i]) sigaction(kSignals[i], &old_[i], nullptr);
  }
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;

 private:
  static constexpr int kCount = 4;
  static constexpr int kSignals[kCount] = {SIGINT, SIGQUIT, SIGTTOU, SIGTTIN};
  struct sigaction old_[kCount] {};
  bool held_[kCount] = {};
};

void Pause10Ms() {
  timespec ts{0, 10 * 1000 * 1000};
  while (::nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

}  // namespace

int RunChild(const std::string& program, const std::vector<std::string>& args, const ChildOptions& options) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  int tty = options.onTerminal ? ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC) : -1;
  HeldSignals held(options.onTerminal);

  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t all, none;
  sigfillset(&all);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attr, &all);
  posix_spawnattr_setsigmask(&attr, &none);
  short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
  if (tty >= 0) {
    // Its own process group, made the terminal's foreground before it runs, as a
    // shell starts a job.
    posix_spawnattr_setpgroup(&attr, 0);
    flags |= POSIX_SPAWN_SETPGROUP;
#ifdef POSIX_SPAWN_TCSETPGROUP
    posix_spawnattr_tcsetpgrp_np(&attr, tty);
    flags |= POSIX_SPAWN_TCSETPGROUP;
#endif
  }
  posix_spawnattr_setflags(&attr, flags);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!options.onTerminal) {
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
  }
#if defined(__GLIBC__) && __GLIBC_PREREQ(2, 34)
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);  // the serial line, pipes ...
#endif

  const std::string before = OurWorkingDirectory();
  pid_t pid = 0;
  int err = posix_spawn(&pid, program.c_str(), &actions, &attr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);

  if (err == 0) {
    if (tty >= 0) {
      ::setpgid(pid, pid);  // whichever of the two comes first
      ::tcsetpgrp(tty, pid);
    }
    // The kernel forgets an ended process's directory, so it is sampled while the
    // child lives; a person types "exit" long after the last "cd".
    std::string followed;
    for (;;) {
      std::string now = WorkingDirectoryOf(pid);
      if (!now.empty()) followed = now;
      int status = 0;
      pid_t r = ::waitpid(pid, &status, WNOHANG | WUNTRACED);
      if (r == pid && WIFSTOPPED(status)) {
        // Nothing here can take a stopped job back later: it goes on at once.
        if (tty >= 0) ::tcsetpgrp(tty, pid);
        ::kill(-pid, SIGCONT);
        ::kill(pid, SIGCONT);
        continue;
      }
      if (r == pid || (r < 0 && errno != EINTR)) break;
      Pause10Ms();
    }
    if (!followed.empty() && followed != before) (void)!::chdir(followed.c_str());
  }
  if (tty >= 0) {
    ::tcsetpgrp(tty, ::getpgrp());
    ::close(tty);
  }
  return err;
}

}  // namespace pc::host
