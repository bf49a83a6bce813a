// Cost of one small repaint, as an animation makes many times a second: a 32 × 32 box drawn with
// lines inside a window full of framed panels, next to a repaint of the whole window and a plain
// copy of the window's pixels. KA_BACKEND=sdl (with a display) measures a real window, uploads
// included; otherwise the headless backend.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "ui/ExtCtrls.h"
#include "ui/WindowManager.h"
#include "testing/GuiDriver.h"

namespace {

constexpr int W = 800, H = 600;

bool RealWindow() {
    const char* chosen = std::getenv("KA_BACKEND");
    return chosen && std::strcmp(chosen, "sdl") == 0;
}

// A form of nested panels and bevels, with a little box that draws a frame and its diagonals.
struct Scene {
    Scene() {
        if (!RealWindow()) gui::Reset();
        form = new TForm(nullptr);
        form->SetCaption("Repaint");
        form->SetBounds(0, 0, W, H);
        TPanel* first = nullptr;
        for (int i = 0; i < 4; ++i) {
            auto* panel = new TPanel(form);
            if (!first) first = panel;
            panel->SetParent(form);
            panel->SetBounds(8 + i * 195, 8, 190, 540);
            auto* bevel = new TBevel(form);
            bevel->SetParent(panel);
            bevel->SetBounds(4, 4, 182, 532);
        }
        box = new TPaintBox(form);
        box->SetParent(first);
        box->SetBounds(60, 200, 32, 32);
        box->SetOnPaint([this](TObject*) {
            TCanvas* c = box->Canvas();
            c->Brush()->SetColor(++tick & 1 ? clYellow : clAqua);
            c->FillRect(Rect(0, 0, 32, 32));
            c->Rectangle(0, 0, 32, 32);
            c->MoveTo(0, 0), c->LineTo(32, 32);
            c->MoveTo(31, 0), c->LineTo(-1, 32);
        });
        form->Show();
        WindowManager().PaintAll();
    }
    ~Scene() { delete form; }
    TForm* form;
    TPaintBox* box;
    int tick = 0;
};

// The 32 × 32 box alone (0), against the whole window (1).
void BM_Repaint(benchmark::State& state) {
    Scene scene;
    bool whole = state.range(0) != 0;
    for (auto _ : state) {
        if (whole) scene.form->Invalidate();
        else scene.box->Invalidate();
        WindowManager().PaintAll();
    }
    state.SetLabel(whole ? "whole window (reference)" : "32 x 32 box");
}
BENCHMARK(BM_Repaint)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_CopyWindowPixels(benchmark::State& state) {
    std::vector<uint32_t> from(size_t(W) * H, 1), to(size_t(W) * H);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * 4);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopyWindowPixels)->Unit(benchmark::kMicrosecond);

// A new window up to its first painted frame, and the memory the process holds afterwards (in a real
// window that includes what the window system's libraries loaded for it).
void BM_FirstFrame(benchmark::State& state) {
    if (!RealWindow()) gui::Reset();
    for (auto _ : state) {
        auto* form = new TForm(nullptr);
        form->SetCaption("First frame");
        form->SetBounds(0, 0, W, H);
        form->Show();
        WindowManager().PaintAll();
        delete form;
    }
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    state.counters["resident_MB"] = double(resident) * 4096 / (1024 * 1024);
}
BENCHMARK(BM_FirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
