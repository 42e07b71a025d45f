// The heart of the virtual PC: boot, safe points, waits, presentation and the end.
#include <time.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/bios.h"
#include "platform/core/machine_internal.h"
#include "platform/core/output_files.h"
#include "platform/core/shown_value.h"
#include "platform/core/state.h"
#include "platform/host/restore.h"
#include "platform/host/trace_file.h"
#include "platform/host/wait_internal.h"
#include "platform/machine.h"
#include "platform/uart.h"

namespace pc::core {
namespace {

Machine* g_machine = nullptr;
constexpr int64_t kFrameNs = 16666667;  // 60 frames a second
constexpr double kTickUs = 1e6 / irq::kTicksPerSecond;
constexpr int kBusyPolls = 64;
constexpr size_t kMaxErrorLine = 400;
// On the virtual clock a program that computes without ever waiting would hold time
// still for ever; after this many polls in a row without a wait it is given a tick.
constexpr int kRunawayPolls = 10000;

bool Headless() { return !M().frontEnd; }

void DrainFrontEnd() {
  auto& m = M();
  if (!m.frontEnd) return;
  std::vector<host::InputEvent> events;
  m.frontEnd->ReadInput(events, kBufferCapacity - BufferedKeys());
  for (auto& e : events) {
    if (e.kind == host::InputEvent::Kind::Key) DeliverKey(e.key);
    else MouseInput(e.col, e.row, e.buttons);
  }
}

bool ScreenChanged(const host::ScreenState& s) {
  auto& m = M();
  if (!m.everPresented) return true;
  const auto& p = m.presentedState;
  return std::memcmp(m.presented.data(), s.cells, 4000) != 0 || p.cursorCol != s.cursorCol ||
         p.cursorRow != s.cursorRow || p.cursor != s.cursor || p.pointerShown != s.pointerShown ||
         p.pointerCol != s.pointerCol || p.pointerRow != s.pointerRow || p.mouseWanted != s.mouseWanted ||
         !(p.leds == s.leds) ||
         p.mono != s.mono;
}

bool FrontEndWantsFrame(int64_t nowUs) {
  auto& m = M();
  int64_t wake = m.frontEnd->NextWakeUs(nowUs);
  return wake >= 0 && wake <= nowUs;
}

void MaybePresent(bool force = false) {
  auto& m = M();
  if (GraphicsOn()) {
    PresentGraphics();
    return;
  }
  if (!m.frontEnd) return;
  int64_t now = RealNowNs();
  if (!force && now - m.lastPresentNs < kFrameNs) return;
  host::ScreenState s = CurrentScreenState();
  if (!force && !ScreenChanged(s) && !FrontEndWantsFrame(s.nowUs)) return;
  m.frontEnd->Present(s);
  std::memcpy(m.presented.data(), s.cells, 4000);
  m.presentedState = s;
  m.presentedState.cells = m.presented.data();
  m.everPresented = true;
  m.lastPresentNs = now;
}

// Deferred calls run outside any hook and outside the safe point itself, so that
// the long work they do (the saver's display) still gets ticks and keys; they never nest.
void RunDeferred() {
  auto& m = M();
  if (m.runningDeferred) return;
  m.runningDeferred = true;
  while (!m.deferred.empty() && m.handlerDepth == 0) {
    auto fn = m.deferred.front();
    m.deferred.erase(m.deferred.begin());
    fn();
  }
  m.runningDeferred = false;
}

void CheckTimeLimit() {
  auto& m = M();
  if (!Headless() || NowUs() < m.settings.timeLimitMs * 1000) return;
  // Status 3 alone does not say why: one line names the moment and the script's place.
  if (!m.testMode)
    std::fprintf(stderr, "%s: the time limit (PC_TIME_LIMIT=%lld) was reached at t=%lld ms; %s\n",
                 m.programName.c_str(), (long long)m.settings.timeLimitMs, (long long)(NowUs() / 1000),
                 ScriptPosition().c_str());
  EndRun(3);
}

// Program time at which the frame cap next lets a frame through.
int64_t NextFrameUs() {
  auto& m = M();
  int64_t waitNs = m.lastPresentNs + kFrameNs - RealNowNs();
  if (waitNs <= 0) return NowUs();
  return NowUs() + (m.settings.virtualClock ? waitNs / 1000 : int64_t(double(waitNs) / 1000.0 * m.settings.speed));
}

// The earliest program time at which something is due.
int64_t NextEventUs(int64_t target) {
  auto& m = M();
  int64_t next = std::min(target, NextTickUs());
  int64_t sw = ScriptWakeUs();
  if (sw >= 0) next = std::min(next, sw);
  if (Headless()) next = std::min(next, m.settings.timeLimitMs * 1000);
  if (m.frontEnd) {
    int64_t fw = m.frontEnd->NextWakeUs(NowUs());
    // A frame the front end wants can only be shown once the frame cap allows it;
    // waking before then would spin.
    if (fw >= 0) next = std::min(next, std::max(fw, NextFrameUs()));
  }
  return next;
}

// Sleeps until program time `until` or host input, whichever is first.
void SleepUntil(int64_t until) {
  auto& m = M();
  m.pollsWithoutWait = 0;
  // The first frame goes out when the program first waits, with its first screen
  // drawn whole, not at its first safe point with half of it (or none).
  if (m.frontEnd && !m.everPresented && !GraphicsOn()) MaybePresent(true);
  int64_t now = NowUs();
  int frontFd = m.frontEnd ? m.frontEnd->InputFd() : -1;
  if (m.settings.virtualClock) {
    if (frontFd >= 0) {
      // With a real user watching, a virtual wait still takes real time.
      if (host::WaitHost((until - now) * 1000, frontFd)) DrainFrontEnd();
    } else {
      host::WaitHost(0, -1);
    }
    if (until > m.virtualUs) m.virtualUs = until;
    return;
  }
  int64_t ns = int64_t(double(until - now) * 1000.0 / m.settings.speed);
  if (m.frontEnd && !GraphicsOn() && ScreenChanged(CurrentScreenState())) {
    int64_t due = m.lastPresentNs + kFrameNs - RealNowNs();
    ns = std::min(ns, std::max<int64_t>(due, 0));
  }
  if (host::WaitHost(ns, frontFd)) DrainFrontEnd();
}

// SIGCONT arrives in a signal handler, where neither the terminal library nor the
// machine may be touched: it only leaves a note for the next safe point.
volatile std::sig_atomic_t g_resumePending = 0;
void Resumed() { g_resumePending = 1; }

// After a stop the terminal is set up again, and the ticks of the stopped time are
// counted without reaching the hooks as one burst.
void ResumeAfterStop() {
  if (!g_resumePending) return;
  g_resumePending = 0;
  ResumeFrontEnd();
}

void Deliver(bool idle) {
  auto& m = M();
  if (m.inSafePoint || m.handlerDepth > 0) return;
  m.inSafePoint = true;
  ResumeAfterStop();
  DeliverTicksDue();
  if (!m.settings.virtualClock || m.frontEnd) {
    // Host input that arrived while the program computed, and keys that waited in the
    // front end for the program to make room in the buffer.
    bool input = host::WaitHost(0, m.frontEnd ? m.frontEnd->InputFd() : -1);
    if (input || (m.frontEnd && m.frontEnd->KeysWaiting() && BufferedKeys() < kBufferCapacity)) DrainFrontEnd();
  }
  RunScript(idle);
  MaybePresent();
  m.inSafePoint = false;
  RunDeferred();
}

bool BufferEmpty() {
  auto& m = M();
  return m.bda[0x1A] == m.bda[0x1C];
}

// A used-up script ends a headless run once the program waits for the user again;
// a key the script has just typed means it is not waiting.
void EndOfScriptCheck(bool idle) {
  if (!(idle && BufferEmpty() && M().script.Done() && Headless())) return;
  // A batch run answers every prompt itself: waiting for a user who is not there is its fault.
  if (M().batch) Fail("the run waits for a key that its batch mode does not give");
  EndRun(0);
}

bool ForegroundDrew() {
  auto& m = M();
  return std::memcmp(m.streakVram.data(), m.vram.data(), 4000) != 0;
}

void ResetStreak() {
  auto& m = M();
  m.pollStreak = 0;
}

// From a signal handler: the terminal and the serial line's settings go back first.
void EmergencyRestore() {
  if (g_machine && g_machine->frontEnd) g_machine->frontEnd->EmergencyRestore();
  uart::Close();
}

// From the stop signal's handler: only the terminal goes back; the serial line, the
// audio and the logs stay as they are for when the program goes on.
void StopRestore() {
  if (g_machine && g_machine->frontEnd) g_machine->frontEnd->EmergencyRestore();
}

void CloseFrontEnd() {
  auto& m = M();
  if (m.frontEnd) {
    host::ScreenState s = CurrentScreenState();
    m.frontEnd->Close(s);
    m.frontEnd.reset();
  }
}

void CloseAudio() {
  auto& m = M();
  FlushTone(NowUs());
  if (m.audio) {
    std::string failure = m.audio->Close(NowUs());
    if (!failure.empty()) NoteWriteFailure(failure);
    m.audio.reset();
  }
  if (m.toneLog) {
    CloseChecked(m.toneLog, ToneLogName());
    m.toneLog = nullptr;
  }
}

void CloseScreenLog() {
  auto& m = M();
  if (m.screenLog) {
    CloseChecked(m.screenLog, ScreenLogName());
    m.screenLog = nullptr;
  }
}

void InitMachine(const Settings& s, const std::string& script, const std::string& name, bool testMode) {
  delete g_machine;
  g_machine = new Machine();
  auto& m = M();
  m.programName = name;
  m.testMode = testMode;
  m.settings = s;
  SetSettings(s);
  std::string error;
  if (!ParseScript(script, m.script, error)) Fail(error);
  if (!s.keysFile.empty()) {
    Script more;
    if (!ParseScript(s.keysFile, more, error, "PC_KEYS_FILE")) Fail(error);
    m.script.steps.insert(m.script.steps.end(), more.steps.begin(), more.steps.end());
  }
  m.realStartNs = RealNowNs();
  // A program that computes for long before it first waits still shows its screen
  // after one frame's time.
  m.lastPresentNs = m.realStartNs;
  // The DOS clock starts at PC_DATETIME or at the host's local time.
  if (s.dateTime) {
    tm t{};
    std::sscanf(s.dateTime->c_str(), "%d-%d-%dT%d:%d:%d", &t.tm_year, &t.tm_mon, &t.tm_mday, &t.tm_hour,
                &t.tm_min, &t.tm_sec);
    t.tm_year -= 1900;
    t.tm_mon -= 1;
    m.dosBaseSeconds = timegm(&t);
  } else {
    time_t now = time(nullptr);
    tm t{};
    localtime_r(&now, &t);
    m.dosBaseSeconds = timegm(&t);
  }
  m.bda[bios::kVideoMode] = s.mono ? bios::kModeMono : bios::kModeColor;
  for (int i = 0; i < 4000; i += 2) m.vram[i] = ' ', m.vram[i + 1] = 0x07;
  ResetKeyboard();
  SetTickCountFromClock();  // ticks since midnight, as the BIOS keeps them
  ResetConsole();
  ResetHeap(s.heapBytes);
  ResetRandom();
  m.mouseX = 0, m.mouseY = 0;
}

}  // namespace

Machine& M() {
  if (!g_machine) g_machine = new Machine();
  return *g_machine;
}

int64_t RealNowNs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

int64_t NowUs() {
  auto& m = M();
  if (m.settings.virtualClock) return m.virtualUs;
  return int64_t(double(RealNowNs() - m.realStartNs) * m.settings.speed / 1000.0);
}

int64_t NextTickUs() { return int64_t(double(M().tickIndex + 1) * kTickUs); }

void SafePoint() { Deliver(false); }

// A few checks in a row are a program's own logic and cost nothing; only a loop of
// them is a busy wait, and that one sleeps until input or the next tick.
bool ShouldSleep() {
  auto& m = M();
  if (m.emptyPolls > kBusyPolls) return true;
  return m.settings.virtualClock && ++m.pollsWithoutWait > kRunawayPolls;
}

void NoteActivity() {
  auto& m = M();
  if (m.handlerDepth > 0) return;  // what a hook does is not the foreground computing
  m.emptyPolls = 0;
  m.pollStreak = 0;
}

void WaitingRead() {
  auto& m = M();
  if (m.handlerDepth > 0 || m.ended) return;
  Deliver(false);
  CheckTimeLimit();
  // Reading the clock keeps a run of polls what it was: a menu that shows the time is
  // still waiting for the user, and a loop on the clock alone is waiting for time.
  ++m.emptyPolls;
  if (ShouldSleep()) {
    SleepUntil(NextEventUs(NextTickUs()));
    Deliver(false);
  }
}

void IdlePollResult(bool found) {
  auto& m = M();
  if (m.handlerDepth > 0) return;
  const int keysBefore = BufferedKeys();
  if (found) {
    m.emptyPolls = 0;
    ResetStreak();
    Deliver(false);
    return;
  }
  // Polls with drawing in between are an animation, not an idle program.
  bool drew = m.pollStreak > 0 && ForegroundDrew();
  m.emptyPolls = drew ? 1 : m.emptyPolls + 1;
  bool sleep = ShouldSleep();
  if (m.pollStreak == 0 || drew) {
    m.pollStreak = 1;
    m.streakStartUs = NowUs();
    m.streakVram = m.vram;
  } else {
    ++m.pollStreak;
  }
  // Idle means waiting for the user: a key left in the buffer is not waiting.
  bool idle = m.pollStreak >= 10 && NowUs() - m.streakStartUs >= 500000 && BufferEmpty();
  Deliver(idle);
  EndOfScriptCheck(idle);
  CheckTimeLimit();
  // A key the scripted user has just typed is for the program to see at once; a key
  // that already waited while the program polls something else is no reason to spin.
  if (BufferedKeys() > keysBefore) sleep = false;
  if (sleep) {
    int64_t until = NextEventUs(NextTickUs());
    SleepUntil(until);
    Deliver(idle);
  }
}

void IdlePoll() { IdlePollResult(false); }

void WaitUntil(int64_t untilUs) {
  auto& m = M();
  m.emptyPolls = 0;
  if (m.handlerDepth > 0) return;  // hooks never wait
  // Drawing shown during a pause counts even when it is undone before the next poll
  // (a blinking mark): that program is animating, not waiting for the user.
  if (m.pollStreak > 0 && ForegroundDrew()) ResetStreak();
  for (;;) {
    Deliver(false);
    CheckTimeLimit();
    int64_t now = NowUs();
    if (now >= untilUs) break;
    SleepUntil(NextEventUs(untilUs));
  }
}

void WaitForKey() {
  auto& m = M();
  m.emptyPolls = 0;
  for (;;) {
    Deliver(BufferEmpty());
    if (!BufferEmpty()) {
      ResetStreak();  // the key about to be taken breaks any run of polls
      return;
    }
    EndOfScriptCheck(true);
    CheckTimeLimit();
    SleepUntil(NextEventUs(NextTickUs()));
  }
}

void TrackHookDrawing(const std::array<uint8_t, 4000>& before) {
  // What a hook draws (the clock) is not the foreground drawing between polls.
  auto& m = M();
  if (m.pollStreak == 0) return;
  for (int i = 0; i < 4000; ++i)
    if (m.vram[i] != before[i]) m.streakVram[i] = m.vram[i];
}

bool SuspendFrontEnd() {
  auto& m = M();
  if (!m.frontEnd) return false;
  m.frontEnd->Suspend(CurrentScreenState());
  return true;
}

void HoldFrontEnd(const std::string& utf8Text) {
  auto& m = M();
  if (!m.frontEnd) return;
  int b = m.frontEnd->HoldUntilKey(utf8Text);
  if (b < 0) return;
  DeliverKey(b == 13 || b == 10 ? keys::kEnter
             : b == 27             ? keys::kEsc
             : b > 32 && b < 127   ? keys::ForChar(uint8_t(b))
                                   : keys::kSpace);
}

void RedrawText() {
  auto& m = M();
  m.everPresented = false;
  MaybePresent(true);
}

void ResumeFrontEnd() {
  auto& m = M();
  // The child's time is counted, but the hooks do not get its ticks as one burst.
  SkipTicksDue();
  NoteActivity();
  if (m.frontEnd) {
    m.frontEnd->Resume();
    m.everPresented = false;
    MaybePresent(true);
  }
}

void Fail(const std::string& message) {
  auto& m = M();
  if (m.testMode) throw std::runtime_error(message);
  host::RestoreAll();
  // Whatever a message quotes, it reaches the terminal as one line of plain text.
  std::string line = EscapeControls(message);
  if (line.size() > kMaxErrorLine) line = line.substr(0, kMaxErrorLine) + "...";
  std::fprintf(stderr, "%s: %s\n", m.programName.c_str(), line.c_str());
  std::fflush(stderr);
  std::_Exit(2);
}

void EndRun(int status) {
  auto& m = M();
  if (m.testMode) {
    m.ended = true;
    if (m.screenLog) WriteDump(m.screenLog);
    CloseScreenLog();
    if (status == 0 && m.script.Done()) throw ScriptEnded{};
    throw ProgramExited{status};
  }
  m.ended = true;
  if (m.screenLog) WriteDump(m.screenLog);
  host::RestoreAll();
  EndIfWriteFailed();
  std::exit(status);
}

namespace {
// A program that returns from main ends like one that calls Shutdown: last dump and
// the host given back; its own status stands.
void EndAtExit() {
  if (!g_machine || !g_machine->booted || g_machine->ended || g_machine->testMode) return;
  g_machine->ended = true;
  if (g_machine->screenLog) WriteDump(g_machine->screenLog);
  host::RestoreAll();
  EndIfWriteFailed();
}
}  // namespace

void StartForTest(const std::string& script, const Settings& base) {
  Settings s = base;
  s.frontEnd = Settings::FrontEnd::Headless;
  s.virtualClock = true;
  s.sound = Settings::Sound::Off;
  InitMachine(s, script, "test", true);
  auto& m = M();
  m.testMode = true;
  m.booted = true;
  if (!s.screenLog.empty()) m.screenLog = std::fopen(s.screenLog.c_str(), "w");
  if (!s.toneLog.empty()) m.toneLog = std::fopen(s.toneLog.c_str(), "w");
}

void FinishTest() {
  CloseScreenLog();
  auto& m = M();
  FlushTone(NowUs());
  if (m.toneLog) std::fclose(m.toneLog), m.toneLog = nullptr;
}

}  // namespace pc::core

namespace pc {

void Boot(int argc, char** argv, const ProgramInfo& info) {
  using namespace core;
  M().programName = info.name;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--help") {
      std::printf("%s %s: %s\nUso: %s%s%s\nAjustes: variables PC_* (véase el README).\n", info.name, info.version,
                  info.summary, info.name, *info.usage ? " " : "", info.usage);
      EndIfWriteFailed();
      std::exit(0);
    }
    if (a == "--version") {
      std::printf("%s %s\n", info.name, info.version);
      EndIfWriteFailed();
      std::exit(0);
    }
  }
  bool batch = false;
  for (int i = 1; i < argc && info.batchSwitch; ++i) batch = batch || std::strcmp(argv[i], info.batchSwitch) == 0;
  Settings s;
  std::string error;
  M().programName = info.name;
  if (!ReadSettings(s, error, isatty(1) != 0, info.name)) Fail(error);
  if (batch) {
    s.frontEnd = Settings::FrontEnd::Headless;
    s.virtualClock = true;
    s.sound = Settings::Sound::Off;
    s.keys.clear();
  }
  InitMachine(s, s.keys, info.name, false);
  auto& m = M();
  m.programName = info.name;
  m.batch = batch;
  if (!s.traceFile.empty()) {
    if (!host::OpenTraceFile(s.traceFile)) Fail(s.prefix + "TRAZA=" + s.traceFile + ": cannot write this file");
    host::AddRestorer(&host::CloseTraceFile);
  }
  // Tones and screens go to their logs.
  if (!s.toneLog.empty()) {
    m.toneLog = std::fopen(s.toneLog.c_str(), "w");
    if (!m.toneLog) Fail("PC_TONE_LOG=" + ShownValue(s.toneLog) + ": cannot write this file");
  }
  if (batch) {
    // Its report is standard output; no screen is shown or logged.
  } else if (s.frontEnd == Settings::FrontEnd::Headless) {
    if (s.screenLog.empty()) {
      m.screenLog = stdout;
    } else {
      m.screenLog = std::fopen(s.screenLog.c_str(), "w");
      if (!m.screenLog) Fail("PC_SCREEN_LOG=" + ShownValue(s.screenLog) + ": cannot write this file");
    }
  } else if (!s.screenLog.empty()) {
    m.screenLog = std::fopen(s.screenLog.c_str(), "w");
    if (!m.screenLog) Fail("PC_SCREEN_LOG=" + ShownValue(s.screenLog) + ": cannot write this file");
  }
  host::AddRestorer(&CloseScreenLog);
  // The sound card is opened by the first tone that must reach it (platform/core/speaker.cpp).
  if (s.sound == Settings::Sound::Wav) {
    m.audio = host::OpenWavAudio(s.wavFile, error);
    if (!m.audio) Fail(error);
  } else if (s.sound == Settings::Sound::Auto && s.frontEnd == Settings::FrontEnd::Terminal) {
    m.hostAudioPending = true;
  }
  host::AddRestorer(&CloseAudio);
  if (info.usesCom1) {
    std::string line;
    if (!uart::Open(s.com1, line, error)) Fail(error);
    if (!line.empty()) std::fprintf(stderr, "%s\n", line.c_str());
    host::AddRestorer(&uart::Close);
  }
  host::InstallSignalHandlers(&EmergencyRestore, &StopRestore, &Resumed);
  std::atexit(&EndAtExit);
  if (s.frontEnd == Settings::FrontEnd::Terminal) {
    m.frontEnd = host::MakeTerminalFrontEnd(error);
    if (!m.frontEnd) Fail(error.empty() ? "PC_FRONTEND=terminal: no terminal to draw on" : error);
    host::AddRestorer(&CloseFrontEnd);
    const char* display = std::getenv("PC_DISPLAY");
    if (!m.frontEnd->HasColors() && !(display && *display)) {
      m.bda[bios::kVideoMode] = bios::kModeMono;
      ResetConsole();
    }
  }
  m.booted = true;
}

void Shutdown(int status) { core::EndRun(status); }

}  // namespace pc
