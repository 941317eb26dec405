// Filling a list control: columns added one by one to a control of a fixed size, as a
// description or a table view does; the time per added column should not grow with
// the count.
#include <benchmark/benchmark.h>

#include <string>

#include "gui/controls/ListControl.h"
#include "gui/core/GUIComponentDisplayer.h"

namespace {

void AddColumns(benchmark::State& state) {
  GUIComponentDisplayer root;
  const auto count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    GUI::GUIListControl list;
    list.SetSize(800, 600);
    for (int i = 0; i < count; ++i) list.AddColumn("Column " + std::to_string(i), i % 3 == 0 ? -1 : 40, 0);
    benchmark::DoNotOptimize(list.Column(count - 1)->x);
  }
  state.counters["columns"] = static_cast<double>(count);
}
BENCHMARK(AddColumns)->Arg(3000)->Arg(12000)->Arg(48000)->Unit(benchmark::kMillisecond);

}  // namespace
