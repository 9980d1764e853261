// Loading, indexing, look-up and saving at the largest sizes the formats allow.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "largest_files.h"
#include "store/ingredients.h"
#include "store/recipes.h"

namespace fs = std::filesystem;
using namespace quillamet;

namespace {

const fs::path& LargestFolder() {
    static const fs::path folder = [] {
        fs::path dir = fs::temp_directory_path() / ("quillamet-bench-" + std::to_string(::getpid()));
        bench::WriteLargestFiles(dir);
        std::atexit([] { std::filesystem::remove_all(LargestFolder()); });
        return dir;
    }();
    return folder;
}

void BM_LoadIngredients(benchmark::State& state) {
    IngredientTable table;
    for (auto _ : state) {
        LoadIngredients(table, LargestFolder());
        benchmark::DoNotOptimize(table.records.data());
    }
    state.counters["records"] = static_cast<double>(table.records.size());
}
BENCHMARK(BM_LoadIngredients)->Unit(benchmark::kMillisecond);

void BM_LoadAndIndexRecipes(benchmark::State& state) {
    RecipeStore store;
    for (auto _ : state) {
        LoadRecipes(store, LargestFolder());
        BuildRecipeIndex(store);
        benchmark::DoNotOptimize(store.RecipeIndex.data());
    }
    state.counters["recipes"] = static_cast<double>(store.RecipeIndex.size());
    state.counters["bytes"] = static_cast<double>(store.RecipeText.size());
}
BENCHMARK(BM_LoadAndIndexRecipes)->Unit(benchmark::kMillisecond);

void BM_BuildRecipeIndexOnly(benchmark::State& state) {
    RecipeStore store;
    LoadRecipes(store, LargestFolder());
    for (auto _ : state) {
        BuildRecipeIndex(store);
        benchmark::DoNotOptimize(store.RecipeIndex.data());
    }
}
BENCHMARK(BM_BuildRecipeIndexOnly)->Unit(benchmark::kMillisecond);

// A damaged file whose recipes all lost their end of name is still read in one pass.
void BM_BuildRecipeIndexDamaged(benchmark::State& state) {
    RecipeStore store;
    LoadRecipes(store, LargestFolder());
    std::erase(store.RecipeText, mark::NameEnd);
    const std::string damaged = store.RecipeText;
    for (auto _ : state) {
        store.RecipeText = damaged;
        BuildRecipeIndex(store);
        benchmark::DoNotOptimize(store.RecipeIndex.data());
    }
}
BENCHMARK(BM_BuildRecipeIndexDamaged)->Unit(benchmark::kMillisecond);

void BM_FindIngredientFullTable(benchmark::State& state) {
    IngredientTable table;
    LoadIngredients(table, LargestFolder());
    // The last record and an absent name both scan the whole table.
    const std::string last = bench::IngredientName(bench::kLargestCount - 1);
    const bool ignoreCase = state.range(0) != 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FindIngredientIndex(table, last, ignoreCase));
        benchmark::DoNotOptimize(FindIngredientIndex(table, "no such ingredient", ignoreCase));
    }
}
BENCHMARK(BM_FindIngredientFullTable)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_AppendRecipeIntoFullStore(benchmark::State& state) {
    const fs::path folder = LargestFolder() / "append";
    fs::create_directories(folder);
    fs::copy_file(LargestFolder() / "Recipe.Dat", folder / "Recipe.Dat", fs::copy_options::overwrite_existing);
    RecipeStore store;
    LoadRecipes(store, folder);
    BuildRecipeIndex(store);
    // Make room for exactly one more.
    store.RecipeIndex.pop_back();
    const std::string before = [&] {
        std::string text;
        for (const auto& e : store.RecipeIndex) text += mark::Recipe + e.Name + e.Text;
        return text;
    }();
    store.RecipeText = before;
    const std::vector<std::string> lines = {IngredientLine("Flour", true, "1 1/2", "cup"),
                                            IngredientLine("Milk", false, "1.5", "cup")};
    for (auto _ : state) {
        const StoreResult r = AppendRecipe(store, "Benchmark Pancakes", "4", lines, "Mix and fry.", folder);
        if (!r) state.SkipWithError(r.error.c_str());
        state.PauseTiming();
        store.RecipeIndex.pop_back();
        store.RecipeText = before;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AppendRecipeIntoFullStore)->Unit(benchmark::kMillisecond);

void BM_AppendIngredientIntoFullTable(benchmark::State& state) {
    const fs::path folder = LargestFolder() / "append-ing";
    fs::create_directories(folder);
    IngredientTable table = bench::LargestIngredientTable();
    table.records.pop_back();
    IngredientRecord r = table.records.front();
    r.Name = "Benchmark Flour";
    for (auto _ : state) {
        const StoreResult result = AppendIngredient(table, r, folder);
        if (!result) state.SkipWithError(result.error.c_str());
        state.PauseTiming();
        table.records.pop_back();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AppendIngredientIntoFullTable)->Unit(benchmark::kMillisecond);

}  // namespace
