// Reading a pasted recipe into foods at the largest size: the bundled table with its
// everyday words read once (the paste window's first Read), and the food of each of
// 20,000 everyday lines found with every food of the table stored.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foods/usda_foods.h"
#include "text/food_finder.h"
#include "text/line_reader.h"

namespace {

using namespace quillamet;

const std::filesystem::path kSource(QUILLAMET_SOURCE_DIR);

void ReadBundledFoodsWithWords(benchmark::State& state) {
    for (auto _ : state) {
        const auto bundled = BundledFoods::Read(kSource / "resources/usda");
        if (!bundled || bundled->words.size() == 0) state.SkipWithError("not read");
        benchmark::DoNotOptimize(bundled);
    }
}
BENCHMARK(ReadBundledFoodsWithWords)->Unit(benchmark::kMillisecond);

// The everyday lines of the tests, read, repeated to 20,000.
std::vector<ReadIngredientLine> TwentyThousandLines() {
    std::ifstream in(kSource / "tests/text/data/everyday_foods.tsv", std::ios::binary);
    std::vector<ReadIngredientLine> everyday;
    std::string row;
    while (std::getline(in, row)) {
        if (!row.empty() && row[0] != '#') everyday.push_back(ReadLine(row.substr(0, row.find('\t'))));
    }
    if (everyday.empty()) std::abort();
    std::vector<ReadIngredientLine> lines;
    while (lines.size() < 20000) lines.push_back(everyday[lines.size() % everyday.size()]);
    return lines;
}

void FindTheFoodsOfTwentyThousandLines(benchmark::State& state) {
    const auto bundled = BundledFoods::Read(kSource / "resources/usda");
    if (!bundled) std::abort();
    std::vector<std::string> stored;
    for (const std::string& name : bundled->names) {
        if (!name.empty()) stored.push_back(name);
    }
    const std::vector<ReadIngredientLine> lines = TwentyThousandLines();
    std::size_t decided = 0;
    for (auto _ : state) {
        const FoodFinder finder(stored, bundled.get());
        decided = 0;
        for (const ReadIngredientLine& line : lines) decided += finder.Find(line).match.decided;
    }
    state.counters["stored"] = static_cast<double>(stored.size());
    state.counters["decided"] = static_cast<double>(decided);
}
BENCHMARK(FindTheFoodsOfTwentyThousandLines)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
