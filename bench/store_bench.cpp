// Loading, indexing, look-up and saving at the largest sizes the formats allow.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "largest_files.h"
#include "store/ingredients.h"
#include "store/recipes.h"

namespace fs = std::filesystem;
using namespace quillamet;

namespace {

const std::vector<std::string>& PancakeLines() {
    static const std::vector<std::string> lines = {IngredientLine("Flour", true, "1 1/2", "cup"),
                                                   IngredientLine("Milk", false, "1.5", "cup")};
    return lines;
}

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
    // The last record and an absent name: the worst cases of a scan.
    const std::string last = bench::IngredientName(bench::kLargestCount - 1);
    const bool ignoreCase = state.range(0) != 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FindIngredientIndex(table, last, ignoreCase));
        benchmark::DoNotOptimize(FindIngredientIndex(table, "no such ingredient", ignoreCase));
    }
}
BENCHMARK(BM_FindIngredientFullTable)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The same two look-ups reading every record, as the store answered before its index.
void BM_FindIngredientByScan(benchmark::State& state) {
    IngredientTable table;
    LoadIngredients(table, LargestFolder());
    const std::string last = bench::IngredientName(bench::kLargestCount - 1);
    const bool ignoreCase = state.range(0) != 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FindIngredientIndexByScan(table, last, ignoreCase));
        benchmark::DoNotOptimize(FindIngredientIndexByScan(table, "no such ingredient", ignoreCase));
    }
}
BENCHMARK(BM_FindIngredientByScan)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The largest store less one recipe, in its own folder, and the recipe that fills it.
struct AlmostFull {
    fs::path folder;
    RecipeStore store;
    std::string fileAfter;  // the bytes the file holds once the recipe is appended
};

const AlmostFull& AlmostFullStore() {
    static const AlmostFull almost = [] {
        AlmostFull a;
        a.folder = LargestFolder() / "append";
        fs::create_directories(a.folder);
        RecipeStore full;
        LoadRecipes(full, LargestFolder());
        BuildRecipeIndex(full);
        std::string text;
        for (std::size_t i = 0; i + 1 < full.RecipeIndex.size(); ++i) {
            text += mark::Recipe;
            text += full.RecipeIndex[i].Name;
            text += full.RecipeIndex[i].Text;
        }
        text += "\r\n";
        FILE* out = std::fopen((a.folder / "Recipe.Dat").c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), out);
        std::fclose(out);
        LoadRecipes(a.store, a.folder);
        BuildRecipeIndex(a.store);
        text.resize(text.size() - 2);
        a.fileAfter = text + BuildRecipe("Benchmark Pancakes", "4", PancakeLines(), "Mix and fry.") + "\r\n";
        return a;
    }();
    return almost;
}

// Appending one recipe to the largest store: the whole file written to a temporary
// file, fsynced, renamed over the old one and the folder synced.
void BM_AppendRecipeIntoFullStore(benchmark::State& state) {
    const AlmostFull& almost = AlmostFullStore();
    RecipeStore store;
    // Room to grow in place, as a loaded text has.
    store.RecipeText.reserve(almost.store.RecipeText.size() + 256 * 1024);
    for (auto _ : state) {
        state.PauseTiming();
        store = almost.store;
        state.ResumeTiming();
        const StoreResult r = AppendRecipe(store, "Benchmark Pancakes", "4", PancakeLines(), "Mix and fry.", almost.folder);
        if (!r) state.SkipWithError(r.error.c_str());
    }
}
BENCHMARK(BM_AppendRecipeIntoFullStore)->Unit(benchmark::kMillisecond)->UseRealTime();

// The yardstick of the above: the same bytes written to a new file and fsynced.
void BM_WriteAndFsyncSameBytes(benchmark::State& state) {
    const AlmostFull& almost = AlmostFullStore();
    const fs::path file = almost.folder / "plain-copy";
    for (auto _ : state) {
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::size_t done = 0;
        while (done < almost.fileAfter.size()) {
            const ssize_t n = ::write(fd, almost.fileAfter.data() + done, almost.fileAfter.size() - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        ::fsync(fd);
        ::close(fd);
        state.PauseTiming();
        fs::remove(file);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WriteAndFsyncSameBytes)->Unit(benchmark::kMillisecond)->UseRealTime();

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
