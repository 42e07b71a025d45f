// The copy tool against the system's own: a 1 GB file copied by kelvarno's "COPIAR
// ARCHIVO" (headless, through the menu), by `dd bs=10000` (the same block size) and by
// `cp`, in one temporary directory that is removed afterwards. Prints the ratios.
//   build/bench/bench_copy_file [build/bin] [megabytes]
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

double Now() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// Runs kelvarno headless in dir, copying `from` to `to` from the menu; seconds taken.
double Kelvarno(const std::string& program, const fs::path& dir, const std::string& from, const std::string& to) {
  const double t0 = Now();
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(127);
    setenv("PC_FRONTEND", "headless", 1);
    setenv("PC_SOUND", "off", 1);
    setenv("PC_SCREEN_LOG", "/dev/null", 1);
    setenv("PC_DATETIME", "2001-03-07T09:05:00", 1);
    const std::string keys = "idle Enter idle Right Down Enter idle \"" + from + "\" Enter \"" + to +
                             "\" Enter idle Esc";
    setenv("PC_KEYS", keys.c_str(), 1);
    if (!freopen("/dev/null", "w", stderr)) _exit(127);
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::fprintf(stderr, "kelvarno ended with %d\n", status);
  return Now() - t0;
}

double Shell(const std::string& command) {
  const double t0 = Now();
  if (std::system(command.c_str()) != 0) std::fprintf(stderr, "failed: %s\n", command.c_str());
  return Now() - t0;
}

bool SameBytes(const fs::path& a, const fs::path& b) {
  std::ifstream x(a, std::ios::binary), y(b, std::ios::binary);
  std::vector<char> bx(1 << 20), by(1 << 20);
  while (x && y) {
    x.read(bx.data(), std::streamsize(bx.size()));
    y.read(by.data(), std::streamsize(by.size()));
    if (x.gcount() != y.gcount() || !std::equal(bx.begin(), bx.begin() + x.gcount(), by.begin())) return false;
  }
  return x.eof() && y.eof();
}

}  // namespace

int main(int argc, char** argv) {
  const std::string bin = argc > 1 ? argv[1] : "build/bin";
  const long megabytes = argc > 2 ? std::atol(argv[2]) : 1024;
  const std::string program = fs::absolute(bin + "/kelvarno").string();
  std::string tmpl = (fs::temp_directory_path() / "kelvarno-copy.XXXXXX").string();
  if (!mkdtemp(tmpl.data())) return 1;
  const fs::path dir = tmpl;

  {  // the source: not sparse, not all one byte
    std::ofstream out(dir / "fuente", std::ios::binary);
    std::vector<char> block(1 << 20);
    for (size_t i = 0; i < block.size(); ++i) block[i] = char(i * 2654435761u >> 13);
    for (long m = 0; m < megabytes; ++m) {
      block[0] = char(m);
      out.write(block.data(), std::streamsize(block.size()));
    }
  }
  std::ofstream(dir / "vacio", std::ios::binary).flush();
  const std::string d = dir.string();

  // The program's own start and end, to take off its figure.
  double overhead = 1e9;
  for (int i = 0; i < 3; ++i) overhead = std::min(overhead, Kelvarno(program, dir, "vacio", "vacio2"));

  // Each copy starts with the last one's file gone and its dirty pages written out, so
  // none pays for another's write-back; the order changes from round to round.
  auto fresh = [&] {
    fs::remove(dir / "copia");
    sync();
  };
  double tk = 1e9, tdd = 1e9, tcp = 1e9;
  bool same = true;
  for (int round = 0; round < 4; ++round) {
    for (int k = 0; k < 3; ++k) {
      fresh();
      switch ((k + round) % 3) {
        case 0: tdd = std::min(tdd, Shell("dd if=" + d + "/fuente of=" + d + "/copia bs=10000 status=none")); break;
        case 1:
          tk = std::min(tk, Kelvarno(program, dir, "fuente", "copia") - overhead);
          same = same && SameBytes(dir / "fuente", dir / "copia");
          break;
        case 2: tcp = std::min(tcp, Shell("cp " + d + "/fuente " + d + "/copia")); break;
      }
    }
  }
  fs::remove_all(dir);

  const double mb = double(megabytes);
  std::printf("copy of %ld MB (best of 4; kelvarno's start and end, %.3f s, taken off)\n", megabytes, overhead);
  std::printf("  kelvarno CopyFile : %7.3f s  %8.1f MB/s%s\n", tk, mb / tk, same ? "" : "  (COPY DIFFERS)");
  std::printf("  dd bs=10000       : %7.3f s  %8.1f MB/s\n", tdd, mb / tdd);
  std::printf("  cp                : %7.3f s  %8.1f MB/s\n", tcp, mb / tcp);
  std::printf("  speed vs dd bs=10000: %.2f (target >= 0.95)   vs cp: %.2f\n", tdd / tk, tcp / tk);
  return same ? 0 : 1;
}
