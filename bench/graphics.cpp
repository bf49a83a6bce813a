// Speed of fills, block copies and text on a 1920 × 1080 surface, next to plain memset and memcpy
// of the same buffer, which bound what a 32-bit fill or copy can reach.
#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>
#include "graphics/Gdi.h"

namespace {

constexpr int W = 1920, H = 1080;
// 1920 × 1080 × 4 = 8,294,400 bytes per 32-bit frame. Being 64-bit, it also keeps iterations ×
// frameBytes in Frames from overflowing.
constexpr int64_t frameBytes = int64_t(W) * H * 4;

// The 32-bit pixel format makes each pixel 4 bytes, so a full bitmap is exactly frameBytes.
std::unique_ptr<TBitmap> Screen(int width = W, int height = H) {
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetPixelFormat(pf32bit);
    bitmap->SetSize(width, height);
    return bitmap;
}

// Each iteration counts as one full frame, so every row's bytes per second compares directly with
// memset and memcpy.
void Frames(benchmark::State& state) { state.SetBytesProcessed(state.iterations() * frameBytes); }

void BM_Memset(benchmark::State& state) {
    std::vector<uint32_t> frame(size_t(W) * H);
    int value = 0;
    for (auto _ : state) {
        // The fill byte changes every round, and ClobberMemory keeps the compiler from dropping
        // stores that nothing reads.
        std::memset(frame.data(), ++value & 0xFF, size_t(frameBytes));
        benchmark::ClobberMemory();
    }
    Frames(state);
}
BENCHMARK(BM_Memset);

void BM_Memcpy(benchmark::State& state) {
    std::vector<uint32_t> from(size_t(W) * H, 1), to(size_t(W) * H);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), size_t(frameBytes));
        benchmark::ClobberMemory();
    }
    Frames(state);
}
BENCHMARK(BM_Memcpy);

void BM_FillRect(benchmark::State& state) {
    auto screen = Screen();
    TCanvas* c = screen->Canvas();
    bool odd = false;
    for (auto _ : state) {
        // The colour alternates so that each fill writes values different from what the surface
        // already holds.
        c->Brush()->SetColor((odd = !odd) ? clBtnFace : clNavy);
        c->FillRect(Rect(0, 0, W, H));
    }
    Frames(state);
}
BENCHMARK(BM_FillRect);

void BM_BitBlt(benchmark::State& state) {
    auto from = Screen(), to = Screen();
    // The device contexts are taken once, outside the timed loop.
    HDC source = from->Canvas()->Handle(), dest = to->Canvas()->Handle();
    // range(0) carries the raster operation. SRCINVERT XORs source into destination, so it reads
    // both buffers, while SRCCOPY only reads the source.
    auto rop = DWORD(state.range(0));
    for (auto _ : state) BitBlt(dest, 0, 0, W, H, source, 0, 0, rop);
    Frames(state);
}
BENCHMARK(BM_BitBlt)->Arg(SRCCOPY)->Arg(SRCINVERT);

// Scaling up from a quarter, from two thirds (uneven steps), and a same-size mirror.
void BM_StretchBlt(benchmark::State& state) {
    int sw = int(state.range(0)), sh = int(state.range(1));
    // A source as wide as the screen marks the mirror case. The destination then starts at x = W
    // with width -W, which flips it horizontally at equal size.
    bool mirror = sw == W;
    auto from = Screen(sw, sh), to = Screen();
    HDC source = from->Canvas()->Handle(), dest = to->Canvas()->Handle();
    for (auto _ : state) StretchBlt(dest, mirror ? W : 0, 0, mirror ? -W : W, H, source, 0, 0, sw, sh, SRCCOPY);
    Frames(state);
}
// 960 × 540 doubles each side; 1280 × 720 grows each side by 1.5, so source pixels repeat
// unevenly. Frames counts the destination's bytes in every case.
BENCHMARK(BM_StretchBlt)->Args({960, 540})->Args({1280, 720})->Args({W, H});

const String line = "The quick brown fox jumps over the lazy dog - 0123456789";

void BM_TextOut(benchmark::State& state) {
    auto paper = Screen(400, 20);
    TCanvas* c = paper->Canvas();
    c->Brush()->SetColor(clBtnFace);
    for (auto _ : state) c->TextOut(0, 0, line);
    // Items here are characters, so the rate reads as characters per second.
    state.SetItemsProcessed(state.iterations() * int64_t(line.size()));
}
BENCHMARK(BM_TextOut);

void BM_TextWidth(benchmark::State& state) {
    // The canvas is measured with no bitmap behind it, and DoNotOptimize keeps the result from
    // being discarded.
    TCanvas canvas;
    for (auto _ : state) benchmark::DoNotOptimize(canvas.TextWidth(line));
    state.SetItemsProcessed(state.iterations() * int64_t(line.size()));
}
BENCHMARK(BM_TextWidth);

}  // namespace

// Supplies main, which runs every BENCHMARK registered above.
BENCHMARK_MAIN();
