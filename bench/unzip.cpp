// Extracting one archive of 2,500 members and about 160 MB with TZipMaster (progress events on), beside
// `unzip -o -q` and `bsdtar -xf` on the same archive in the same run. The counters vs_unzip and vs_bsdtar
// give TZipMaster's time as a fraction of theirs, the median over the repetitions of each one's ratio. Each
// extraction starts with the previous one's output removed and flushed, so none of them pays for writing
// back what another wrote.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <zip.h>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include "platform/Prefix.h"
#include "platform/Process.h"
#include "zip/ZipMaster.h"
#include "Timing.h"

namespace fs = std::filesystem;

namespace {

const fs::path Work = fs::temp_directory_path() / ("ka-bench-unzip-" + std::to_string(getuid()));
const fs::path Archive = Work / "bench.zip";
constexpr int Members = 2500;

// Members of 1 to 128 KiB: two in three are text-like and compress, the others are noise.
void MakeArchive() {
    if (fs::exists(Archive)) return;
    fs::create_directories(Work);
    std::mt19937 random(42);
    const char* words[] = {"component ", "palette ", "form ", "property ", "event ", "canvas ", "bitmap ", "timer\n"};
    std::vector<std::string> contents;
    int error = 0;
    std::string temp = Archive.string() + ".part";
    zip_t* zip = zip_open(temp.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    for (int i = 0; i < Members; ++i) {
        size_t size = 1024 + random() % (127 * 1024);
        std::string data;
        data.reserve(size);
        if (i % 3 == 2) {
            while (data.size() < size) data += char(random());
        } else {
            while (data.size() < size) data += words[random() % 8];
        }
        data.resize(size);
        contents.push_back(std::move(data));
        std::string name = "dir" + std::to_string(i % 40) + "/sub" + std::to_string(i % 7) + "/file" + std::to_string(i) + ".dat";
        zip_source_t* source = zip_source_buffer(zip, contents.back().data(), contents.back().size(), 0);
        zip_file_add(zip, name.c_str(), source, 0);
    }
    zip_close(zip);
    fs::rename(temp, Archive);
}

double Seconds(const std::function<void()>& work) {
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A fresh, empty target with nothing left to write back.
void Clear(const fs::path& target) {
    fs::remove_all(target);
    fs::create_directories(target);
    sync();
}

void RunTool(std::vector<String> args) {
    TProcessId process = StartProgram({args[0], args, "", 1});
    int status = -1;
    if (WaitForProgram(process, -1, status) != TWaitResult::Exited || status != 0) throw std::runtime_error(args[0] + " failed");
}

void BM_ExtractArchive(benchmark::State& state) {
    MakeArchive();
    SetPrefixDir((Work / "prefix").string());
    EnsurePrefix();
    fs::copy_file(UNZDLL_FILE, HostPath("C:\\WINDOWS\\SYSTEM\\Unzdll.dll"), fs::copy_options::overwrite_existing);
    TZipMaster zip(nullptr);
    zip.SetExtrOptions({ExtrDirNames, ExtrOverWrite});
    int64_t blocks = 0;
    zip.SetOnProgress([&](TObject*, TProgressType type, String, int64_t) { blocks += type == ProgressUpdate; });
    zip.LoadUnzipLibrary();
    fs::path target = Work / "out";
    std::vector<double> vsUnzip, vsBsdtar;
    for (auto _ : state) {
        Clear(target);
        double t = Seconds([&] {
            zip.SetZipFilename(Archive.string());
            zip.SetExtrBaseDir(target.string());
            zip.Extract();
        });
        state.SetIterationTime(t);
        Clear(target);
        vsUnzip.push_back(t / Seconds([&] { RunTool({"/usr/bin/unzip", "-o", "-q", Archive.string(), "-d", target.string()}); }));
        Clear(target);
        vsBsdtar.push_back(t / Seconds([&] { RunTool({"/usr/bin/bsdtar", "-xf", Archive.string(), "-C", target.string()}); }));
    }
    fs::remove_all(target);
    state.counters["vs_unzip"] = bench::Median(vsUnzip);
    state.counters["vs_bsdtar"] = bench::Median(vsBsdtar);
    state.counters["blocks"] = double(blocks) / double(state.iterations());
    state.SetBytesProcessed(state.iterations() * int64_t(fs::file_size(Archive)));
}
BENCHMARK(BM_ExtractArchive)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
