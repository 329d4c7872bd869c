// Load time of the largest shared IODD file through CXMLRW, next to pugixml's bare parse of the
// same file. The shared folder is taken from KSV_SHARED_DIR, else found beside the checkout.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <pugixml.hpp>
#include <string>

#include "iodd/xml/CXMLRW.h"

namespace {

// Without the environment variable the path comes from __FILE__: the three parent_path() steps
// drop the file name, bench and the checkout folder, so /work/tool/bench/IoddLoadBench.cpp gives
// /work/shared/iodd. Moving this file to another depth changes the result.
std::filesystem::path SharedIoddDir() {
    if (const char* shared = std::getenv("KSV_SHARED_DIR")) return std::filesystem::path(shared) / "iodd";
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "shared" / "iodd";
}

// A folder that cannot be opened sets error and gives an end iterator, so the loop does not run
// and the result is an empty string. Of files of equal size the first one met is kept.
std::string LargestIoddFile() {
    std::filesystem::path largest;
    std::uintmax_t largestSize = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(SharedIoddDir(), error)) {
        if (entry.path().extension() != ".xml" || !entry.is_regular_file()) continue;
        if (entry.file_size() > largestSize) {
            largestSize = entry.file_size();
            largest = entry.path();
        }
    }
    return largest.string();
}

void BM_CXMLRWLoadFile(benchmark::State& state) {
    const std::string file = LargestIoddFile();
    for (auto _ : state) {
        // The reader lives inside the loop, so each iteration also pays for building and freeing
        // its contents.
        CXMLRW reader;
        if (!reader.LoadFile(file)) {
            state.SkipWithError("file did not load");
            break;
        }
        benchmark::DoNotOptimize(reader.GetRoot());
    }
    state.SetLabel(std::filesystem::path(file).filename().string());
}
BENCHMARK(BM_CXMLRWLoadFile);

void BM_PugixmlBareParse(benchmark::State& state) {
    const std::string file = LargestIoddFile();
    for (auto _ : state) {
        // Constructed per iteration like the reader above, which keeps the two times comparable.
        pugi::xml_document document;
        if (!document.load_file(file.c_str())) {
            state.SkipWithError("file did not parse");
            break;
        }
        benchmark::DoNotOptimize(document);
    }
    state.SetLabel(std::filesystem::path(file).filename().string());
}
BENCHMARK(BM_PugixmlBareParse);

}  // namespace
