// Speed of loading the pack's list view from a 1 MB stream, next to the least any reader must do:
// reading the same file and splitting its bytes into fields. The load reports its time as a ratio of
// that reference, measured in the same run.
#include <benchmark/benchmark.h>
#include <chrono>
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

double SecondsOf(const std::function<void()>& work, int rounds) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i) work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / rounds;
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
    // The ratio against the reference, both timed now, so a slow machine slows both alike.
    double load = SecondsOf([&] { list->LoadFromFile(path); }, 5);
    double reference = SecondsOf([&] { ReadAndSplit(path); }, 5);
    state.counters["x_reference"] = load / reference;
    delete form;
}
BENCHMARK(BM_ListViewLoad1MB)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
