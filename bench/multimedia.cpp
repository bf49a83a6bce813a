// Speed of turning a picture: SetAngle on a 24-bit 2048 × 2048 image at 30 degrees, next to a plain
// nearest-neighbour loop over the same rows in the same run. The counter vs_plain is SetAngle's time
// over the plain loop's; below 1 SetAngle is the faster, all its bookkeeping included.
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <numbers>
#include "KAMultimedia.h"

namespace {

constexpr int Size = 2048;
constexpr int Angle = 30;

class Rotate : public TKAImageRotate {
public:
    using TKAImageRotate::RotatedBitmap;
    using TKAImageRotate::TKAImageRotate;
};

// Every pixel its own colour, so no shortcut could pass for a copy.
TBitmap* Pattern() {
    auto* bitmap = new TBitmap;
    bitmap->SetPixelFormat(pf24bit);
    bitmap->SetSize(Size, Size);
    for (int y = 0; y < Size; ++y) {
        uint8_t* row = bitmap->ScanLine(y);
        for (int x = 0; x < 3 * Size; ++x) row[x] = uint8_t(x * 7 + y * 13);
    }
    return bitmap;
}

// What one writes first: trigonometry out of the loops, the rest per pixel.
void PlainNearestNeighbour(TBitmap* source, TBitmap* dest, int angle) {
    const int w = source->Width(), h = source->Height(), cx = w / 2, cy = h / 2;
    const double theta = -angle * std::numbers::pi / 180, s = std::sin(theta), c = std::cos(theta);
    for (int y = 0; y < h; ++y) {
        uint8_t* out = dest->ScanLine(y);
        for (int x = 0; x < w; ++x, out += 3) {
            long sx = std::lround((x - cx) * c - (y - cy) * s) + cx;
            long sy = std::lround((x - cx) * s + (y - cy) * c) + cy;
            if (sx >= 0 && sx < w && sy >= 0 && sy < h) {
                const uint8_t* in = source->ScanLine(int(sy)) + 3 * sx;
                out[0] = in[0], out[1] = in[1], out[2] = in[2];
            } else {
                out[0] = out[1] = out[2] = 0;
            }
        }
    }
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void BM_SetAngle2048(benchmark::State& state) {
    Rotate image(nullptr);
    std::unique_ptr<TBitmap> start(Pattern());
    image.SetStartImage(start.get());
    image.SetAngle(Angle);
    TBitmap plainOut;
    plainOut.SetPixelFormat(pf24bit);
    plainOut.SetSize(Size, Size);
    double ours = 0, plain = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        image.SetAngle(Angle);
        double t = Seconds(t0);
        ours += t;
        state.SetIterationTime(t);
        t0 = std::chrono::steady_clock::now();
        PlainNearestNeighbour(image.StartImage(), &plainOut, Angle);
        plain += Seconds(t0);
        benchmark::DoNotOptimize(plainOut.ScanLine(Size / 2));
    }
    state.counters["plain_ms"] = 1000 * plain / double(state.iterations());
    state.counters["vs_plain"] = ours / plain;
    state.SetItemsProcessed(state.iterations() * int64_t(Size) * Size);
}
BENCHMARK(BM_SetAngle2048)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
