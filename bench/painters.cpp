// Speed of the pack's painters: rendering each gradient style at 1920 × 1080 and repainting it from
// its buffer, and one scroll tick of the skin label, each next to a plain fill of the same surface.
// The bands are also timed beside memset of a frame in the same run: vs_memset is memset's time over
// theirs, rendering and showing included, so 1 would be memory speed.
#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>
#include "KAInstall.h"
#include "KALabels.h"
#include "testing/GuiDriver.h"
#include "Timing.h"

namespace {

constexpr int W = 1920, H = 1080;

// Opens the gradient's buffer bookkeeping, to render again on every paint.
class Gradient : public TKAGradient {
public:
    using TKAGradient::TKAGradient;
    void Render() {
        BufferWidth = 0;
        Paint();
    }
    void PaintFromBuffer() { Paint(); }
};

// A shown form on the headless backend for the controls to paint on.
struct Screen {
    Screen(int width, int height) {
        gui::Reset();
        form = new TForm(nullptr);
        form->SetBounds(0, 0, width + 20, height + 40);
        form->Show();
    }
    ~Screen() { delete form; }
    TForm* form;
};

void PlainFill(benchmark::State& state, int width, int height) {
    TBitmap bitmap;
    bitmap.SetSize(width, height);
    TCanvas* canvas = bitmap.Canvas();
    bool odd = false;
    for (auto _ : state) {
        canvas->Brush()->SetColor((odd = !odd) ? clBlue : clNavy);
        canvas->FillRect(Rect(0, 0, width, height));
    }
}

void BM_PlainFill1080p(benchmark::State& state) { PlainFill(state, W, H); }
BENCHMARK(BM_PlainFill1080p);

Gradient* NewGradient(Screen& screen, TGradStyle style) {
    auto* g = new Gradient(screen.form);
    g->SetAlign(alNone);
    g->SetBounds(0, 0, W, H);
    g->SetParent(screen.form);
    g->SetStyle(style);
    return g;
}

void BM_GradientRender(benchmark::State& state) {
    Screen screen(W, H);
    Gradient* g = NewGradient(screen, TGradStyle(state.range(0)));
    for (auto _ : state) g->Render();
    const char* names[] = {"grFilled", "grEllipse", "grHorizontal", "grVertical", "grPyramid", "grMount"};
    state.SetLabel(names[state.range(0)]);
}
BENCHMARK(BM_GradientRender)->DenseRange(grFilled, grMount)->Unit(benchmark::kMillisecond);

// Each round renders and shows the bands and then sets a frame of the same size with memset, both in
// processor time of this thread; vs_memset is the median of the rounds' ratios, so a round slowed by
// the machine's other work weighs no more than any other.
void BM_BandsVsMemset(benchmark::State& state) {
    Screen screen(W, H);
    Gradient* g = NewGradient(screen, TGradStyle(state.range(0)));
    std::vector<char> frame(size_t(W) * H * 4);
    std::vector<double> ratios;
    int value = 0;
    for (auto _ : state) {
        double t0 = bench::CpuSeconds();
        g->Render();
        double t1 = bench::CpuSeconds();
        std::memset(frame.data(), ++value & 0xFF, frame.size());
        benchmark::DoNotOptimize(frame.data());
        double t2 = bench::CpuSeconds();
        state.SetIterationTime(t1 - t0);
        ratios.push_back((t2 - t1) / (t1 - t0));
    }
    state.counters["vs_memset"] = bench::Median(ratios);
    state.SetLabel(state.range(0) == grHorizontal ? "grHorizontal" : "grVertical");
}
BENCHMARK(BM_BandsVsMemset)->Arg(grHorizontal)->Arg(grVertical)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_GradientRepaintFromBuffer(benchmark::State& state) {
    Screen screen(W, H);
    Gradient* g = NewGradient(screen, grEllipse);
    for (auto _ : state) g->PaintFromBuffer();
}
BENCHMARK(BM_GradientRepaintFromBuffer)->Unit(benchmark::kMillisecond);

// The showcase's label: 100 × 12, stretched, 27 characters scrolling.
void BM_SkinLabelTick(benchmark::State& state) {
    Screen screen(100, 12);
    auto* label = new TKAWinampLabel(screen.form);
    label->SetParent(screen.form);
    label->SetWaitOnEnd(0);
    label->SetText("Scrolling text in skin font");
    gui::Settle();
    for (auto _ : state) label->TimerTick(nullptr);
}
BENCHMARK(BM_SkinLabelTick);

void BM_PlainFillLabel(benchmark::State& state) { PlainFill(state, 100, 12); }
BENCHMARK(BM_PlainFillLabel);

}  // namespace

BENCHMARK_MAIN();
