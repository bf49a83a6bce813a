// Work that grows with the size of its input: loading forms of many controls, filling sorted lists,
// wrapping long text and writing a screenshot. Each row runs at two sizes (or beside a plain
// reference) in the same run, so growth shows as a ratio: linear work keeps the time per item.
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>
#include "core/Classes.h"
#include "graphics/Gdi.h"
#include "graphics/Png.h"
#include "streaming/FormReader.h"
#include "testing/GuiDriver.h"
#include "Timing.h"
#include "ui/StdCtrls.h"

namespace {

// Controls are numbered in four digits, so that a form of three times the controls is three times
// the text (with plain numbers, 3,000 controls would be 3.04 times the text of 1,000).
String FormText(int controls) {
    String text = "object Form1: TForm\n  Left = 0\n  Top = 0\n  Width = 800\n  Height = 600\n";
    for (int i = 1; i <= controls; ++i) {
        char n[16];
        std::snprintf(n, sizeof n, "%04d", i);
        if (i % 2) {
            text += String("  object Label") + n + ": TLabel\n    Left = " + std::to_string(i % 700) + "\n    Top = " +
                    std::to_string(i % 500) + "\n    Caption = 'Label " + n + "'\n  end\n";
        } else {
            text += String("  object Button") + n + ": TButton\n    Left = " + std::to_string(i % 700) + "\n    Top = " +
                    std::to_string(i % 500) + "\n    Width = 75\n    Height = 25\n    Caption = 'Button " + n +
                    "'\n  end\n";
        }
    }
    return text + "end\n";
}

// Per-control time is the figure to compare between 1,000 and 3,000 controls.
void BM_LoadForm(benchmark::State& state) {
    gui::Reset();
    String text = FormText(int(state.range(0)));
    for (auto _ : state) {
        auto* form = new TForm(nullptr);
        ReadComponentFromText(form, text);
        delete form;
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadForm)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);

double LoadAndFree(const String& text) {
    auto start = std::chrono::steady_clock::now();
    auto* form = new TForm(nullptr);
    ReadComponentFromText(form, text);
    delete form;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The two sizes in turn, so that both meet the same load on a busy machine: vs_1000 is the median of
// each turn's ratio, 3 for linear work. The time shown is the larger form's.
void BM_LoadFormGrowth(benchmark::State& state) {
    gui::Reset();
    String small = FormText(1000), large = FormText(3000);
    std::vector<double> ratios;
    for (auto _ : state) {
        double reference = LoadAndFree(small), t = LoadAndFree(large);
        state.SetIterationTime(t);
        ratios.push_back(t / reference);
    }
    state.counters["vs_1000"] = bench::Median(ratios);
}
BENCHMARK(BM_LoadFormGrowth)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(21);

// Texts in an order that lands each one in the middle of the sorted list.
std::vector<String> Shuffled(int n) {
    std::vector<String> texts;
    uint32_t seed = 12345;
    for (int i = 0; i < n; ++i) {
        seed = seed * 1103515245u + 12345u;
        texts.push_back("Item " + std::to_string(seed % 1000000) + (seed & 0x100 ? " abc" : " ABC"));
    }
    return texts;
}

// Sorted against unsorted adds of the same texts: the unsorted list appends, the reference.
void BM_ListBoxAdd(benchmark::State& state) {
    gui::Reset();
    bool sorted = state.range(1) != 0;
    std::vector<String> texts = Shuffled(int(state.range(0)));
    TForm form(nullptr);
    for (auto _ : state) {
        auto* list = new TListBox(&form);
        list->SetParent(&form);
        list->SetSorted(sorted);
        for (const String& t : texts) list->Items()->Add(t);
        delete list;
    }
    state.SetLabel(sorted ? "sorted" : "unsorted (reference)");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ListBoxAdd)->Args({100000, 1})->Args({100000, 0})->Unit(benchmark::kMillisecond);

void BM_StringListAdd(benchmark::State& state) {
    bool sorted = state.range(1) != 0;
    std::vector<String> texts = Shuffled(int(state.range(0)));
    for (auto _ : state) {
        TStringList list;
        list.SetSorted(sorted);
        list.SetDuplicates(dupAccept);
        for (const String& t : texts) list.Add(t);
    }
    state.SetLabel(sorted ? "sorted" : "unsorted (reference)");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StringListAdd)->Args({100000, 1})->Args({100000, 0})->Unit(benchmark::kMillisecond);

// Word wrap of 1,000 and 4,000 words in a box some 150 words wide: the time per word should hold.
void BM_WordWrap(benchmark::State& state) {
    String text;
    for (int i = 0; i < state.range(0); ++i) text += (i % 7 ? "word " : "longerword ");
    TBitmap paper;
    paper.SetSize(8000, 400);
    HDC dc = paper.Canvas()->Handle();
    for (auto _ : state) {
        TRect r = Rect(0, 0, 8000, 400);
        DrawText(dc, text.c_str(), int(text.size()), &r, DT_WORDBREAK | DT_CALCRECT);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WordWrap)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

// A screen-sized screenshot written as PNG, beside a plain copy of its pixels.
TSurface ScreenLike() {
    TSurface screen(1024, 768, 0x008080);
    for (int y = 100; y < 600; ++y)
        for (int x = 100; x < 900; ++x) screen.SetPixel(x, y, (x / 8 + y / 16) % 3 ? 0xC0C0C0 : 0x000080);
    return screen;
}

void BM_WritePngScreen(benchmark::State& state) {
    TSurface screen = ScreenLike();
    for (auto _ : state) {
        TMemoryStream stream;
        WritePng(screen, stream);
        benchmark::DoNotOptimize(stream.Size());
    }
}
BENCHMARK(BM_WritePngScreen)->Unit(benchmark::kMillisecond);

void BM_CopyScreenPixels(benchmark::State& state) {
    TSurface screen = ScreenLike(), copy(1024, 768);
    for (auto _ : state) {
        std::memcpy(copy.Row(0), screen.Row(0), size_t(1024) * 768 * 4);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopyScreenPixels)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
