// Loading a hive of 20,000 values in one key, next to reading the file's bytes in the same run: the
// counter vs_read is the load's time over the read's, which stays flat as the key grows when loading
// is linear. Also the same for 20,000 sibling keys.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <chrono>
#include <fstream>
#include <sstream>
#include "core/SysUtils.h"
#include "platform/RegHive.h"

namespace {

String WriteHive(bool keys) {
    TRegNode root;
    TRegNode* key = root.AddPath({"Software", "Wide"});
    for (int i = 0; i < 20000; ++i) {
        if (keys) key->AddKey("Key " + IntToStr(i))->SetValue({"", REG_SZ, "x"});
        else key->SetValue({"Value number " + IntToStr(i), REG_SZ, "data " + IntToStr(i)});
    }
    String file = "/tmp/ka-bench-hive-" + IntToStr(int64_t(getpid())) + (keys ? "-keys.reg" : "-values.reg");
    std::ofstream(file, std::ios::binary) << FormatRegText(root, "HKEY_CURRENT_USER");
    return file;
}

double Seconds(const std::function<void()>& action) {
    auto start = std::chrono::steady_clock::now();
    action();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void LoadWide(benchmark::State& state, bool keys) {
    String file = WriteHive(keys);
    double load = 0, read = 0;
    for (auto _ : state) {
        read += Seconds([&] {
            std::ifstream in(file, std::ios::binary);
            std::stringstream bytes;
            bytes << in.rdbuf();
            benchmark::DoNotOptimize(bytes.str().size());
        });
        double t = Seconds([&] {
            TRegHive hive(file, "HKEY_CURRENT_USER");
            benchmark::DoNotOptimize(hive.Root().FindPath({"Software", "Wide"}));
        });
        load += t;
        state.SetIterationTime(t);
    }
    state.counters["vs_read"] = load / read;
    unlink(file.c_str());
}

void BM_LoadHiveOf20000Values(benchmark::State& state) { LoadWide(state, false); }
void BM_LoadHiveOf20000Keys(benchmark::State& state) { LoadWide(state, true); }
BENCHMARK(BM_LoadHiveOf20000Values)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadHiveOf20000Keys)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
