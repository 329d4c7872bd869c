// Loading the largest shared IODD file into a document linked to the standard definitions of its
// version, and a sync of the IODD store with 100 registered files (all new, and all unchanged).
// The shared folder is taken from KSV_SHARED_DIR, else found beside the checkout.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "iodd/IoddDocument.h"
#include "iodd/store/ReadWriteIoddMapFile.h"

namespace {

namespace fs = std::filesystem;

fs::path SourceDir() {
    return fs::path(__FILE__).parent_path().parent_path();
}

fs::path SharedIoddDir() {
    if (const char* shared = std::getenv("KSV_SHARED_DIR")) return fs::path(shared) / "iodd";
    return SourceDir().parent_path() / "shared" / "iodd";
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

void BM_LoadAndLinkLargestIoddFile(benchmark::State& state) {
    const fs::path device = LargestDeviceFile();
    IoddDocument standard;
    if (!standard.Load(StandardFileFor(device))) {
        state.SkipWithError("standard definitions did not load");
        return;
    }
    const VariableCollection* variables = nullptr;
    const DatatypeMap* datatypes = nullptr;
    standard.GetVariableCollections(variables, datatypes);
    for (auto _ : state) {
        IoddDocument document;
        document.LinkStandardDefinitions(variables, datatypes, standard.GetTextCollection());
        if (!document.Load(device.string())) {
            state.SkipWithError("file did not load");
            break;
        }
        benchmark::DoNotOptimize(document.GetMenuEntries("M_MSR_Param"));
    }
    state.SetLabel(device.filename().string());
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

void BM_StoreSyncOf100NewFiles(benchmark::State& state) {
    StoreOf100Files files;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove(files.IndexPath());
        state.ResumeTiming();
        ReadWriteIoddMapFile store;
        if (!store.SyncIoddMap() || store.GetEntries().size() != 100) state.SkipWithError("sync failed");
    }
}
BENCHMARK(BM_StoreSyncOf100NewFiles)->Unit(benchmark::kMillisecond);

void BM_StoreSyncOf100UnchangedFiles(benchmark::State& state) {
    StoreOf100Files files;
    ReadWriteIoddMapFile first;
    first.SyncIoddMap();
    for (auto _ : state) {
        ReadWriteIoddMapFile store;
        if (!store.SyncIoddMap() || store.GetEntries().size() != 100) state.SkipWithError("sync failed");
    }
}
BENCHMARK(BM_StoreSyncOf100UnchangedFiles)->Unit(benchmark::kMillisecond);

}  // namespace
