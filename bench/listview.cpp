// Speed of loading the pack's list view from a 1 MB stream, next to the least any reader must do:
// reading the same file and splitting its bytes into fields. The load reports its time as a ratio of
// that reference, measured in the same run.
#include <benchmark/benchmark.h>
#include <ctime>
#include <cstdio>
#include <fstream>
#include <unistd.h>
#include "KAWin32.h"
#include "testing/GuiDriver.h"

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

// Processor time of this thread, which other programs on a busy machine do not inflate.
double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double SecondsOf(const std::function<void()>& work) {
    double start = CpuSeconds();
    work();
    return CpuSeconds() - start;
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
    // The ratio against the reference, the two taken in turns so that both meet the same machine
    // and the same heap.
    double load = 0, reference = 0;
    for (int round = 0; round < 10; ++round) {
        load += SecondsOf([&] { list->LoadFromFile(path); });
        reference += SecondsOf([&] { ReadAndSplit(path); });
    }
    state.counters["load_ms"] = load * 100;
    state.counters["reference_ms"] = reference * 100;
    state.counters["x_reference"] = load / reference;
    delete form;
}
BENCHMARK(BM_ListViewLoad1MB)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
