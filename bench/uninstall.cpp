// Removing an installed tree of 2,000 files with the uninstaller's page shown (its events raised and
// its labels following the walk on the real clock), beside `rm -rf` of the same tree in the same run.
// The counter vs_rm gives the uninstaller's time as a multiple of rm's, the median over the repetitions of
// each one's ratio (the machine may be busy for one of them), and rm_ms rm's median time; frames counts
// label updates.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include "FormUninst.h"
#include "KAInstall.h"
#include "platform/Prefix.h"
#include "platform/Process.h"
#include "testing/GuiDriver.h"
#include "Timing.h"

namespace fs = std::filesystem;

namespace {

const fs::path Work = fs::temp_directory_path() / ("ka-bench-uninstall-" + std::to_string(getuid()));
const char* const Folder = "C:\\Program Files\\KA Pack\\";
constexpr int Files = 2000;

// The shape of an installed pack: a few files at the top, the rest in two levels of folders.
void MakeTree(const fs::path& root) {
    for (int i = 0; i < Files; ++i) {
        fs::path dir = i < 20 ? root : root / ("dir" + std::to_string(i % 20)) / ("sub" + std::to_string(i % 5));
        if (i < 100) fs::create_directories(dir);
        std::ofstream(dir / ("file" + std::to_string(i) + ".dat")) << "data of file " << i << "\n";
    }
}

double Seconds(const std::function<void()>& work) {
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_RemoveInstalledTree(benchmark::State& state) {
    fs::remove_all(Work);
    SetPrefixDir((Work / "prefix").string());
    EnsurePrefix();
    gui::Reset();
    // Frames are real ones here: labels update at the pace a screen would show them.
    SetClock(nullptr);
    auto host = std::make_unique<TForm>(nullptr);
    auto* un = new TKAUnInstaller(host.get());
    int64_t events = 0, frames = 0;
    String shown;
    un->SetOnDeleteFile([&](TObject*, const String&) {
        ++events;
        if (un->PageForm()->currfile->Caption() != shown) {
            shown = un->PageForm()->currfile->Caption();
            ++frames;
        }
    });
    un->SetProgramLabel("RE Zurided 1.0");
    un->Execute();
    gui::Settle();
    fs::path tree = HostPath(Folder);
    std::vector<double> ratios, rms;
    for (auto _ : state) {
        MakeTree(tree);
        double t = Seconds([&] { un->DeleteDirectory(Folder, true); });
        if (fs::exists(tree)) state.SkipWithError("the tree was not removed");
        state.SetIterationTime(t);
        MakeTree(tree);
        double rm = Seconds([&] {
            TProcessId process = StartProgram({"/bin/rm", {"/bin/rm", "-rf", tree.string()}, "", 1});
            int status = -1;
            WaitForProgram(process, -1, status);
        });
        ratios.push_back(t / rm);
        rms.push_back(rm);
    }
    state.counters["vs_rm"] = bench::Median(ratios);
    state.counters["rm_ms"] = bench::Median(rms) * 1000;
    state.counters["events"] = double(events) / double(state.iterations());
    state.counters["frames"] = double(frames) / double(state.iterations());
    host.reset();
    fs::remove_all(Work);
}
BENCHMARK(BM_RemoveInstalledTree)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
