// The food import at the size of the real USDA release 28 table (8,790 foods):
// reading ABBREV.txt (target under 200 ms), building the search, and one search over
// every food per keystroke (target under 16 ms, one frame).

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "largest_files.h"
#include "foods/usda_foods.h"

namespace {

using namespace quillamet;

const std::string& Abbrev() {
    static const std::string bytes = bench::FullSizeAbbrev();
    return bytes;
}

const usda::FoodTable& Table() {
    static const usda::FoodTable table = [] {
        usda::FoodTable t;
        if (!usda::ReadAbbrev(Abbrev(), t).ok()) std::abort();
        return t;
    }();
    return table;
}

void ReadFullSizeAbbrev(benchmark::State& state) {
    for (auto _ : state) {
        usda::FoodTable table;
        const bool ok = usda::ReadAbbrev(Abbrev(), table).ok();
        if (!ok || table.foods.size() != bench::kSr28FoodCount) state.SkipWithError("not read");
        benchmark::DoNotOptimize(table);
    }
    state.counters["bytes"] = static_cast<double>(Abbrev().size());
}
BENCHMARK(ReadFullSizeAbbrev)->Unit(benchmark::kMillisecond);

// Done once per table read: the names every search runs over.
void BuildFoodSearch(benchmark::State& state) {
    for (auto _ : state) {
        usda::FoodSearch search(Table());
        benchmark::DoNotOptimize(search);
    }
}
BENCHMARK(BuildFoodSearch)->Unit(benchmark::kMillisecond);

// What typing in the search box costs: one word, several words (Any and All).
void SearchAllFoods(benchmark::State& state, std::string text, MatchRule rule) {
    static const usda::FoodSearch search(Table());
    std::size_t found = 0;
    for (auto _ : state) {
        found = search.Find(text, rule).size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = static_cast<double>(found);
}
BENCHMARK_CAPTURE(SearchAllFoods, one_word, std::string("chick"), MatchRule::Any)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SearchAllFoods, three_words_any, std::string("raw salt cheese"), MatchRule::Any)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SearchAllFoods, three_words_all, std::string("raw salt cheese"), MatchRule::All)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SearchAllFoods, blank_box, std::string(""), MatchRule::Any)->Unit(benchmark::kMillisecond);

// "Check All Shown" on every food: the count beside the list plans the whole import
// against the fullest ingredient list.
void PlanImportOfEveryFood(benchmark::State& state) {
    static const IngredientTable stored = bench::LargestIngredientTable();
    std::vector<std::size_t> all(Table().foods.size());
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
    for (auto _ : state) {
        const usda::ImportPlan plan = usda::PlanImport(stored, Table(), all, usda::ClashRule::Skip);
        benchmark::DoNotOptimize(plan);
    }
}
BENCHMARK(PlanImportOfEveryFood)->Unit(benchmark::kMillisecond);

}  // namespace

// The table that comes with Quillamet (Release 25, three files): reading it and
// making the window's list (the names and the search), as the import window does on
// opening; and storing every food it can import into an empty folder in one write.
const std::filesystem::path kBundled = std::filesystem::path(QUILLAMET_SOURCE_DIR) / "resources/usda";

void ReadBundledTableAndList(benchmark::State& state) {
    for (auto _ : state) {
        usda::FoodTable table;
        if (!usda::ReadFoodFolder(kBundled, table).ok()) state.SkipWithError("not read");
        const usda::FoodSearch search(table);
        benchmark::DoNotOptimize(search.Find("", MatchRule::Any));
    }
}
BENCHMARK(ReadBundledTableAndList)->Unit(benchmark::kMillisecond);

void ImportBundledTableIntoEmptyFolder(benchmark::State& state) {
    usda::FoodTable table;
    if (!usda::ReadFoodFolder(kBundled, table).ok()) std::abort();
    std::vector<std::size_t> all(table.foods.size());
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("quillamet-import-bench-" + std::to_string(::getpid()));
    std::size_t added = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        IngredientTable stored;
        const usda::ImportPlan plan = usda::PlanImport(stored, table, all, usda::ClashRule::Skip);
        if (!AppendIngredients(stored, plan.added, folder).ok()) state.SkipWithError("not written");
        added = stored.records.size();
    }
    std::filesystem::remove_all(folder);
    state.counters["foods"] = static_cast<double>(added);
}
BENCHMARK(ImportBundledTableIntoEmptyFolder)->Unit(benchmark::kMillisecond)->UseRealTime();
