// Nutrition benchmarks: a stored recipe worked out again against the fullest
// ingredient table, and quillamet-facts run as a whole process on the largest files.
//
// The companion is found beside the build's bench folder (../src/cli/quillamet-facts)
// or through the QUILLAMET_FACTS environment variable.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "largest_files.h"
#include "recipe/stored_recipe.h"
#include "store/recipes.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace quillamet;

void RecomputeTwoHundredLines(benchmark::State& state) {
    const IngredientTable table = bench::LargestIngredientTable();
    const std::string text = bench::RecipeTextOfLines(200, bench::kLargestCount - 1);
    std::size_t lines = 0;
    for (auto _ : state) {
        const StoredRecipeView view = RecomputeStoredRecipe(text, table);
        if (view.failure) {
            state.SkipWithError("an ingredient of the recipe is not in the table");
            break;
        }
        lines = view.shownLines.size();
        benchmark::DoNotOptimize(view.panel.values.lblCals.data());
    }
    state.counters["shown_lines"] = static_cast<double>(lines);
}
BENCHMARK(RecomputeTwoHundredLines)->Unit(benchmark::kMillisecond);

// The largest files, written once into a temporary folder and removed at exit.
class LargestFolder {
public:
    LargestFolder() : m_folder(fs::temp_directory_path() / ("quillamet-nutrition-bench-" + std::to_string(getpid()))) {
        bench::WriteLargestFiles(m_folder);
    }
    ~LargestFolder() {
        std::error_code ec;
        fs::remove_all(m_folder, ec);
    }
    const fs::path& path() const { return m_folder; }

private:
    fs::path m_folder;
};

const fs::path& Largest() {
    static const LargestFolder folder;
    return folder.path();
}

// The browser's count before a delete: every recipe of the fullest file read for the
// ingredient names of its lines.
void CountRecipesLosingAnIngredient(benchmark::State& state) {
    RecipeStore store;
    if (!LoadRecipes(store, Largest(), OpenMode::ReadOnly) || !BuildRecipeIndex(store)) {
        state.SkipWithError("the largest recipe file could not be read");
        return;
    }
    const IngredientTable table = bench::LargestIngredientTable();
    const std::string name = bench::IngredientName(0);
    std::size_t count = 0;
    for (auto _ : state) {
        count = RecipesLosingIngredient(store, table, name);
        benchmark::DoNotOptimize(count);
    }
    state.counters["recipes"] = static_cast<double>(count);
}
BENCHMARK(CountRecipesLosingAnIngredient)->Unit(benchmark::kMillisecond);

fs::path FactsExecutable() {
    if (const char* given = std::getenv("QUILLAMET_FACTS")) return given;
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return self.parent_path().parent_path() / "src" / "cli" / "quillamet-facts";
}

// Runs the companion with its output thrown away; its exit status, or -1.
int RunFacts(const fs::path& exe, const std::vector<std::string>& args) {
    std::vector<std::string> all{exe.string()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

void RunFactsBenchmark(benchmark::State& state, const std::vector<std::string>& command,
                       const fs::path& folder = Largest()) {
    const fs::path exe = FactsExecutable();
    if (!fs::exists(exe)) {
        state.SkipWithError("quillamet-facts not found; set QUILLAMET_FACTS");
        return;
    }
    std::vector<std::string> args{"--dir", folder.string()};
    args.insert(args.end(), command.begin(), command.end());
    for (auto _ : state) {
        if (RunFacts(exe, args) != 0) {
            state.SkipWithError("quillamet-facts did not succeed");
            break;
        }
    }
}

void FactsRecipes(benchmark::State& state) { RunFactsBenchmark(state, {"recipes"}); }
BENCHMARK(FactsRecipes)->Unit(benchmark::kMillisecond)->UseRealTime();

void FactsIngredients(benchmark::State& state) { RunFactsBenchmark(state, {"ingredients"}); }
BENCHMARK(FactsIngredients)->Unit(benchmark::kMillisecond)->UseRealTime();

// The last recipe of the file, as text and as JSON.
void FactsRecipe(benchmark::State& state) {
    RunFactsBenchmark(state, {"recipe", bench::RecipeName(bench::kLargestCount - 1)});
}
BENCHMARK(FactsRecipe)->Unit(benchmark::kMillisecond)->UseRealTime();

void FactsRecipeJson(benchmark::State& state) {
    RunFactsBenchmark(state, {"--json", "recipe", bench::RecipeName(bench::kLargestCount - 1)});
}
BENCHMARK(FactsRecipeJson)->Unit(benchmark::kMillisecond)->UseRealTime();

// The long recipe beside the listing, on one folder: 32,766 ingredients and recipes,
// one of them 20,000 lines long. `recipe` of it should take at most twice `recipes`.
const fs::path& LongRecipeFolder() {
    static const struct Folder {
        fs::path path = fs::temp_directory_path() / ("quillamet-long-recipe-bench-" + std::to_string(getpid()));
        Folder() {
            bench::WriteLargestFiles(path, 20, bench::kLargestCount - 1);
            bench::AddLongRecipe(path, 20000);
        }
        ~Folder() {
            std::error_code ec;
            fs::remove_all(path, ec);
        }
    } folder;
    return folder.path;
}

void FactsRecipesBesideTheLongRecipe(benchmark::State& state) {
    RunFactsBenchmark(state, {"recipes"}, LongRecipeFolder());
}
BENCHMARK(FactsRecipesBesideTheLongRecipe)->Unit(benchmark::kMillisecond)->UseRealTime();

void FactsRecipeOf20000Lines(benchmark::State& state) {
    RunFactsBenchmark(state, {"recipe", bench::kLongRecipeName}, LongRecipeFolder());
}
BENCHMARK(FactsRecipeOf20000Lines)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
