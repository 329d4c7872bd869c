// Thread CPU of loading the largest shared IODD device file into a document linked to the
// standard definitions of its version, beside a bare pugixml parse of the same file in the same
// run (goal: at most 3 times the parse); and of a sync of the IODD store with 100 files, all
// unchanged, beside the budget of 5 ms and beside the same sync with the files new (goal: never
// slower). The shared folder is taken from KSV_SHARED_DIR, else found beside the checkout.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "PathTiming.h"
#include "iodd/IoddDocument.h"
#include "iodd/store/ReadWriteIoddMapFile.h"

namespace {

namespace fs = std::filesystem;

fs::path SourceDir() { return KSV_SOURCE_DIR; }

fs::path SharedIoddDir() {
    if (const char* shared = std::getenv("KSV_SHARED_DIR")) return fs::path(shared) / "iodd";
    return fs::path(KSV_SHARED_DIR) / "iodd";
}

fs::path LargestDeviceFile() {
    fs::path largest;
    std::uintmax_t largestSize = 0;
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(SharedIoddDir(), error)) {
        if (entry.path().extension() != ".xml" ||
            entry.path().parent_path().filename() == "standard-definitions") {
            continue;
        }
        if (entry.file_size() > largestSize) {
            largestSize = entry.file_size();
            largest = entry.path();
        }
    }
    return largest;
}

std::string StandardFileFor(const fs::path& device) {
    CXMLRW reader;
    const XmlElement* revision =
        reader.LoadFile(device.string()) ? reader.FindElement("ProfileRevision") : nullptr;
    const bool revision10 = revision != nullptr && revision->text.rfind("1.0", 0) == 0;
    return (SourceDir() / "res" /
            (revision10 ? "IODD-StandardDefinitions1.0.1.xml" : "IODD-StandardDefinitions1.1.xml"))
        .string();
}

// The allocator keeps what it was given: trimming and growing the heap again between two
// iterations would be charged to whichever path runs after the trim.
void KeepTheHeap() {
    mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
    mallopt(M_MMAP_THRESHOLD, 512 * 1024 * 1024);
}

void BM_LoadAndLinkLargestIoddFile(benchmark::State& state) {
    KeepTheHeap();
    const fs::path device = LargestDeviceFile();
    IoddDocument standard;
    if (!standard.Load(StandardFileFor(device))) {
        state.SkipWithError("standard definitions did not load");
        return;
    }
    const VariableCollection* variables = nullptr;
    const DatatypeMap* datatypes = nullptr;
    standard.GetVariableCollections(variables, datatypes);
    PathTiming timing;
    for (auto _ : state) {
        const double start = PathTiming::ThreadCpuMicros();
        {
            IoddDocument document;
            document.LinkStandardDefinitions(variables, datatypes, standard.GetTextCollection());
            if (!document.Load(device.string())) {
                state.SkipWithError("file did not load");
                return;
            }
            benchmark::DoNotOptimize(document.GetMenuEntries("M_MSR_Param"));
        }
        timing.AddFigure(PathTiming::ThreadCpuMicros() - start);
    }
    // The parses run after the loads, not between them: a parse right after a document was
    // freed would pay for the allocator gathering that document's memory.
    for (int64_t i = 0; i < std::min<int64_t>(state.iterations() + 1, 500); ++i) {
        const double start = PathTiming::ThreadCpuMicros();
        pugi::xml_document parsed;
        if (!parsed.load_file(device.c_str())) {
            state.SkipWithError("file did not parse");
            return;
        }
        benchmark::DoNotOptimize(parsed);
        timing.AddReference(PathTiming::ThreadCpuMicros() - start);
    }
    // Where the load stands beside the parse: the element tree of the XML reader alone.
    std::vector<double> trees;
    for (int64_t i = 0; i < std::min<int64_t>(state.iterations() + 1, 500); ++i) {
        const double start = PathTiming::ThreadCpuMicros();
        CXMLRW reader;
        benchmark::DoNotOptimize(reader.LoadFile(device.string()));
        trees.push_back(PathTiming::ThreadCpuMicros() - start);
    }
    state.counters["element_tree_us"] = PathTiming::Median(trees);
    timing.Report(state, 3.0, false);
    state.counters["file_bytes"] = static_cast<double>(fs::file_size(device));
}
BENCHMARK(BM_LoadAndLinkLargestIoddFile)->Unit(benchmark::kMillisecond);

// A per-user data folder of its own holding a store of 100 copies of a community example.
class StoreOf100Files {
public:
    StoreOf100Files()
        : m_root(fs::temp_directory_path() / ("ksv_store_bench_" + std::to_string(::getpid()))) {
        ::setenv("XDG_DATA_HOME", m_root.c_str(), 1);
        ReadWriteIoddMapFile store;
        store.EnsureIoddFolder(m_folder);
        const fs::path example = SharedIoddDir() / "community-examples" /
                                 "IO-Link-17-ComplexProcessDataDevice-20211215-IODD1.1.xml";
        for (int i = 0; i < 100; ++i) {
            fs::copy_file(example, fs::path(m_folder) / ("device-" + std::to_string(i) + ".xml"),
                          fs::copy_options::overwrite_existing);
        }
    }
    ~StoreOf100Files() {
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }
    std::string IndexPath() const { return m_folder + "/" + ReadWriteIoddMapFile::kIndexFileName; }

private:
    fs::path m_root;
    std::string m_folder;
};

constexpr double kSyncBudgetMicros = 5000;

double TimedSync(bool& synced) {
    const double start = PathTiming::ThreadCpuMicros();
    ReadWriteIoddMapFile store;
    synced = store.SyncIoddMap() && store.GetEntries().size() == 100;
    return PathTiming::ThreadCpuMicros() - start;
}

void BM_StoreSyncOf100UnchangedFiles(benchmark::State& state) {
    KeepTheHeap();
    StoreOf100Files files;
    bool synced = false;
    TimedSync(synced);
    PathTiming timing;
    timing.SetReference(kSyncBudgetMicros);
    for (auto _ : state) {
        timing.AddFigure(TimedSync(synced));
        if (!synced) state.SkipWithError("sync failed");
    }
    timing.Report(state, 1.0, false);
}
BENCHMARK(BM_StoreSyncOf100UnchangedFiles)->Unit(benchmark::kMillisecond);

// The same unchanged sync beside registering the 100 files new (no index), in one run.
void BM_StoreSyncUnchangedBesideNew(benchmark::State& state) {
    KeepTheHeap();
    StoreOf100Files files;
    PathTiming timing;
    bool synced = false;
    for (auto _ : state) {
        fs::remove(files.IndexPath());
        timing.AddReference(TimedSync(synced));
        timing.AddFigure(TimedSync(synced));
        if (!synced) state.SkipWithError("sync failed");
    }
    timing.Report(state, 1.0, false);
}
BENCHMARK(BM_StoreSyncUnchangedBesideNew)->Unit(benchmark::kMillisecond);

}  // namespace
