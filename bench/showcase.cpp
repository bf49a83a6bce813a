// What the demonstration window costs while every animation runs: headless, on each page in turn for
// 30 virtual seconds, the processor time spent per second of virtual time. The counter cpu_per_s is
// that time in seconds; 0.02 would be 2 % of one core had the seconds been real ones.
#include <benchmark/benchmark.h>
#include <ctime>
#include "Unit1.h"
#include "testing/GuiDriver.h"

namespace {

double ProcessSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

void BM_ShowcasePage(benchmark::State& state) {
    gui::Reset();
    auto* form = NewForm<TForm1>(nullptr);
    form->Show();
    TTabSheet* page = form->PageControl1->Pages(int(state.range(0)));
    form->PageControl1->SetActivePage(page);
    // Past the title's first lines and the label's first slide.
    gui::AdvanceTime(3000);
    double spent = 0;
    int64_t virtualSeconds = 0;
    for (auto _ : state) {
        double t0 = ProcessSeconds();
        gui::AdvanceTime(1000);
        spent += ProcessSeconds() - t0;
        ++virtualSeconds;
    }
    state.counters["cpu_per_s"] = spent / double(virtualSeconds);
    state.SetLabel(page->Caption());
    delete form;
}
BENCHMARK(BM_ShowcasePage)->DenseRange(0, 6)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

BENCHMARK_MAIN();
