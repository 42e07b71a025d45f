// The comparison answers each simulation's prompts as a user would: Enter where it
// waits for Enter, "N" under the finished banner, and, for first come first served,
// whose stream never ends, Esc once the five processes of the workload have run.
#include "scheduling/comparison.h"

#include <cstdio>
#include <string>
#include <vector>

#include "course/batch.h"
#include "platform/random.h"
#include "course/trace.h"
#include "course/workload.h"
#include "scheduling/frame.h"
#include "scheduling/methods.h"

namespace scheduling {
namespace {

constexpr const char* kAnswerBanner = " until=\"Procesos Terminados\" \"N\"";

struct Entry {
  void (*run)();
  int enterPrompts;      // Enter prompts a run shows, whatever blocks
  bool endsWithBanner;   // all but the endless stream
};
// In the order of the menu.
constexpr Entry kMethods[] = {
    {RunSpf, 6, true},
    {RunFifo, 1, false},
    {RunRoundRobin, 1, true},
    {RunPriorities, 0, true},
    {RunQuantumPriorities, 2, true},
};

std::string Script(const Entry& e) {
  std::string script;
  for (int i = 0; i < e.enterPrompts; ++i) script += " idle Enter";
  if (e.endsWithBanner) script += kAnswerBanner;
  return script;
}

// The stream of first come first served is measured over the workload's five.
void EndStream() { course::batch::Follow("Esc"); }

// The workload: the one the settings fix, else drawn here once, with no 0 since three
// of the methods run none, and then fixed for all five.
void FixWorkload() {
  std::vector<int> times = course::workload::FixedTimes();
  if (times.empty()) {
    for (int i = 1; i <= kProcesses; ++i) times.push_back(PickCpuTime(false));
  } else {
    for (int i = 1; i <= kProcesses; ++i) course::workload::FixedCpuTime(i, false);  // refuses a 0
  }
  std::string classes = course::workload::FixedClasses();
  if (classes.empty())
    for (int i = 1; i <= kProcesses; ++i) classes += ClassLetter(course::workload::PriorityDraw(i));
  course::workload::Fix(times, classes);
}

std::string Decimal(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

std::string Joined(const std::vector<int>& values, const char* separator) {
  std::string out;
  for (size_t i = 0; i < values.size(); ++i) out += (i ? separator : "") + std::to_string(values[i]);
  return out;
}

std::string Padded(std::string text, size_t width, bool right = false) {
  if (text.size() >= width) return text;
  const std::string pad(width - text.size(), ' ');
  return right ? pad + text : text + pad;
}

void PrintTable(const std::vector<course::trace::Figures>& rows, bool csv) {
  std::string out;
  if (csv) {
    out = "metodo,espera_media,retorno_medio,respuesta_media,orden_fin,bloqueos\n";
    for (const auto& f : rows)
      out += f.method + "," + Decimal(f.waiting) + "," + Decimal(f.turnaround) + "," + Decimal(f.response) + "," +
             Joined(f.finishOrder, " ") + "," + std::to_string(f.blocks) + "\n";
  } else {
    out = "Carga: tiempos de CPU " + Joined(course::workload::FixedTimes(), ",") + ", prioridades ";
    for (size_t i = 0; i < course::workload::FixedClasses().size(); ++i)
      out += std::string(i ? "," : "") + course::workload::FixedClasses()[i];
    out += course::workload::BlocksOn() ? ", con bloqueos\n" : ", sin bloqueos\n";
    out += "Medias en segundos simulados (un tic de la animación = 1 s de CPU)\n";
    // Fits the 80 columns of a terminal.
    out += Padded("Metodo", 21) + Padded("Espera", 8, true) + Padded("Retorno", 9, true) +
           Padded("Respuesta", 11, true) + "  " + Padded("Orden de fin", 12) + Padded("Bloqueos", 10, true) + "\n";
    for (const auto& f : rows)
      out += Padded(f.method, 21) + Padded(Decimal(f.waiting), 8, true) + Padded(Decimal(f.turnaround), 9, true) +
             Padded(Decimal(f.response), 11, true) + "  " + Padded(Joined(f.finishOrder, " "), 12) +
             Padded(std::to_string(f.blocks), 10, true) + "\n";
  }
  course::batch::Print(out);
}

}  // namespace

void RunComparison(bool csv) {
  FixWorkload();
  // The finished banner seeds from the clock; every method starts from the same draws
  // instead, so one seed gives one table whatever the time of day.
  const uint64_t draws = pc::rnd::State();
  std::vector<course::trace::Figures> rows;
  for (const Entry& e : kMethods) {
    pc::rnd::SetState(draws);
    course::batch::Follow(Script(e));
    course::trace::OnSummary(e.endsWithBanner ? nullptr : &EndStream);
    e.run();
    rows.push_back(course::trace::LastFigures());
  }
  course::trace::OnSummary(nullptr);
  PrintTable(rows, csv);
}

}  // namespace scheduling
