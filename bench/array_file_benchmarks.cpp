// Loading the largest set of arrays the window takes, 1000 arrays of 10000 elements from a file
// of about 60 MB, against the least any reader must do: std::from_chars over the same text in
// memory.

#include "core/arrays/fill.h"
#include "core/arrays/random.h"
#include "core/files/array_file.h"

#include <benchmark/benchmark.h>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::size_t LoadedValues = std::size_t{core::MaxArrays} * core::MaxElements;

// The window's fill of 1000 x 10000 random elements (-10000..9999), one array per line, as a
// user's file holds them.
const std::string& fileText()
{
    static const std::string text = [] {
        const auto store = std::make_unique<core::ArrayStore>();
        store->ArrayCount = core::MaxArrays;
        store->ElementCount = core::MaxElements;
        core::Random random(2026);
        core::fillArrays(*store, static_cast<int>(core::PresortMode::Random), random);
        std::string lines;
        lines.reserve(LoadedValues * 7);
        char digits[16];
        for (int r = 1; r <= core::MaxArrays; ++r) {
            for (int i = 1; i <= core::MaxElements; ++i) {
                const auto written =
                    std::to_chars(digits, digits + sizeof digits, store->UnsortedArrays(r, i));
                lines.append(digits, written.ptr);
                lines += i < core::MaxElements ? ',' : '\n';
            }
        }
        return lines;
    }();
    return text;
}

// The text as a file in the temporary folder, for as long as the benchmarks run.
class TextFile
{
public:
    TextFile()
        : m_path(std::filesystem::temp_directory_path() /
                 ("arrays-" + std::to_string(::getpid()) + ".csv"))
    {
        std::ofstream(m_path, std::ios::binary) << fileText();
    }
    ~TextFile() { std::filesystem::remove(m_path); }
    std::string path() const { return m_path.string(); }

private:
    std::filesystem::path m_path;
};

void BM_LoadArrays1000x10000(benchmark::State& state)
{
    const TextFile file;
    for (auto _ : state) {
        auto result = core::readArrayFile(file.path());
        const auto& data = std::get<core::ArrayData>(result);
        if (data.arrays != core::MaxArrays || data.elements != core::MaxElements)
            state.SkipWithError("the file did not read back");
        benchmark::DoNotOptimize(data.values.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fileText().size()));
}
BENCHMARK(BM_LoadArrays1000x10000)->Unit(benchmark::kMillisecond);

// The text already in memory, separators skipped and nothing checked; the numbers go into a
// new vector reserved at their count, as the load's go into new memory.
void BM_FromCharsLoop1000x10000(benchmark::State& state)
{
    const std::string& text = fileText();
    for (auto _ : state) {
        std::vector<std::int32_t> values;
        values.reserve(LoadedValues);
        const char* p = text.data();
        const char* const end = p + text.size();
        while (p < end) {
            if (*p == ',' || *p == '\n') {
                ++p;
                continue;
            }
            std::int32_t value = 0;
            const auto [next, error] = std::from_chars(p, end, value);
            p = next;
            if (error == std::errc())
                values.push_back(value);
        }
        if (values.size() != LoadedValues)
            state.SkipWithError("not every number was read");
        benchmark::DoNotOptimize(values.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_FromCharsLoop1000x10000)->Unit(benchmark::kMillisecond);

} // namespace
