// Speed of loading the pack's list view from a 1 MB stream, next to the least any reader must do:
// reading the same file and splitting its bytes into fields. The load reports its time as a ratio of
// that reference, measured in the same run.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <fstream>
#include <unistd.h>
#include "KAWin32.h"
#include "testing/GuiDriver.h"
#include "Timing.h"

namespace {

// About 1 MB of items as the components page holds them: a caption, a size and a description.
String MakeListBytes() {
    String bytes;
    for (int i = 0; bytes.size() < (1u << 20); ++i) {
        bytes += (i % 3 == 0) ? 'F' : 'T';
        bytes += "Component number " + std::to_string(i);
        bytes += '\0';
        bytes += std::to_string(i * 37 % 5000) + " KB";
        bytes += '\0';
        bytes += "Units, forms and help of part " + std::to_string(i % 97);
        bytes += '\x01';
    }
    return bytes;
}

struct ListFile {
    ListFile() : path("/tmp/ka-bench-list-" + std::to_string(getpid()) + ".dat"), bytes(MakeListBytes()) {
        std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    }
    ~ListFile() { std::remove(path.c_str()); }
    String path;
    String bytes;
};

ListFile& File() {
    static ListFile file;
    return file;
}

// The reference: the file's bytes read whole and cut at every separator.
size_t ReadAndSplit(const String& path) {
    TFileStream file(path, fmOpenRead);
    String bytes = file.ReadString(int32_t(file.Size()));
    std::vector<String> fields;
    size_t start = 0;
    for (size_t i = 0; i < bytes.size(); ++i)
        if (uint8_t(bytes[i]) <= 1) fields.emplace_back(bytes, start, i - start), start = i + 1;
    benchmark::DoNotOptimize(fields.data());
    return fields.size();
}

double SecondsOf(const std::function<void()>& work) {
    double start = bench::CpuSeconds();
    work();
    return bench::CpuSeconds() - start;
}

void BM_ReadAndSplit1MB(benchmark::State& state) {
    const String& path = File().path;
    for (auto _ : state) benchmark::DoNotOptimize(ReadAndSplit(path));
    state.SetBytesProcessed(state.iterations() * int64_t(File().bytes.size()));
}
BENCHMARK(BM_ReadAndSplit1MB)->Unit(benchmark::kMillisecond);

void BM_ListViewLoad1MB(benchmark::State& state) {
    gui::Reset();
    auto* form = new TForm(nullptr);
    form->SetBounds(0, 0, 400, 300);
    auto* list = new TKAListView(form);
    list->SetParent(form);
    list->SetViewStyle(vsReport);
    list->SetCheckboxes(true);
    form->Show();
    const String& path = File().path;
    for (auto _ : state) list->LoadFromFile(path);
    state.SetBytesProcessed(state.iterations() * int64_t(File().bytes.size()));
    state.counters["items"] = list->Items()->Count();
    // Two ratios against the reference, both measured now, in processor time of this thread.
    // Alternating, the two meet the same machine and the same heap, and x_reference is the median of
    // the rounds' ratios, so a round disturbed by other work weighs no more than any other. Alone, the
    // reference runs on a heap warmed by itself alone, which is the harder figure to meet.
    std::vector<double> loads, references, ratios, alone;
    for (int round = 0; round < 11; ++round) {
        loads.push_back(SecondsOf([&] { list->LoadFromFile(path); }));
        references.push_back(SecondsOf([&] { ReadAndSplit(path); }));
        ratios.push_back(loads.back() / references.back());
    }
    list->Items()->Clear();
    for (int round = 0; round < 11; ++round) alone.push_back(SecondsOf([&] { ReadAndSplit(path); }));
    state.counters["load_ms"] = bench::Median(loads) * 1000;
    state.counters["reference_ms"] = bench::Median(references) * 1000;
    state.counters["x_reference"] = bench::Median(ratios);
    state.counters["x_reference_alone"] = bench::Median(loads) / bench::Median(alone);
    delete form;
}
BENCHMARK(BM_ListViewLoad1MB)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
