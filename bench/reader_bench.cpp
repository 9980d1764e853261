// The readers of outside text without the limits the program holds them to, over 1, 4
// and 16 MB: an ordinary recipe text, and the crafted inputs that once took the square
// of their size (a page repeating the script type, MealMaster continuations, one huge
// line of words, brackets), and lines that each name a food of their own (kinds 5 to 7),
// the matcher's worst cases. Each reads the text and plans its lines against the
// largest ingredient list (32,767 names), as Paste and analyse do. Time per MB is the
// figure to hold: it should not grow with the size. Memory is the other: the counter
// peak_x_input is the most heap in use at once, above what was in use before, as a
// multiple of the input's size.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "largest_files.h"
#include "text/food_finder.h"
#include "text/line_planner.h"
#include "text/recipe_text.h"

// Every allocation of this program is counted: the heap in use and its peak.
namespace heap {
std::atomic<std::size_t> inUse{0};
std::atomic<std::size_t> peak{0};
constexpr std::size_t kHeader = alignof(std::max_align_t);

void* Take(std::size_t size) {
    auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
    if (!block) throw std::bad_alloc();
    *reinterpret_cast<std::size_t*>(block) = size;
    const std::size_t now = inUse.fetch_add(size, std::memory_order_relaxed) + size;
    std::size_t seen = peak.load(std::memory_order_relaxed);
    while (now > seen && !peak.compare_exchange_weak(seen, now, std::memory_order_relaxed)) {
    }
    return block + kHeader;
}

void Give(void* pointer) noexcept {
    if (!pointer) return;
    auto* block = static_cast<unsigned char*>(pointer) - kHeader;
    inUse.fetch_sub(*reinterpret_cast<std::size_t*>(block), std::memory_order_relaxed);
    std::free(block);
}
}  // namespace heap

void* operator new(std::size_t size) { return heap::Take(size); }
void* operator new[](std::size_t size) { return heap::Take(size); }
void operator delete(void* pointer) noexcept { heap::Give(pointer); }
void operator delete[](void* pointer) noexcept { heap::Give(pointer); }
void operator delete(void* pointer, std::size_t) noexcept { heap::Give(pointer); }
void operator delete[](void* pointer, std::size_t) noexcept { heap::Give(pointer); }

namespace {

using namespace quillamet;

enum Kind { kOrdinary, kScriptTypes, kContinuations, kOneHugeLine, kBrackets, kDistinctFoods, kCommonWord, kCommonLetter };

// A word of letters of its own for each number ("a", "b", … "ba"): a food no other
// line names.
std::string LetterWord(std::size_t i) {
    std::string word;
    for (std::size_t n = i; word.empty() || n > 0; n /= 26) word += static_cast<char>('a' + n % 26);
    return word;
}

std::string Made(Kind kind, std::size_t bytes) {
    std::string text;
    text.reserve(bytes + 256);
    switch (kind) {
        case kOrdinary: {
            text = "Big batch\nServes 8\n\n";
            const char* lines[] = {"2 cups flour\n", "1 cup milk\n", "2 large eggs, beaten\n",
                                   "1/2 tsp salt\n", "3 tbsp butter, melted\n", "1 medium onion, chopped\n"};
            for (std::size_t i = 0; text.size() < bytes; ++i) {
                text += std::to_string(i % 997 + 1) + " g ingredient " + std::to_string(i) + "\n";
                text += lines[i % 6];
            }
            break;
        }
        case kScriptTypes:
            while (text.size() < bytes) text += "application/ld+json<";
            break;
        case kContinuations:
            text = "MMMMM----- Recipe via Meal-Master (tm) v8.05\n\n      Title: Test\n   Servings: 4\n\n"
                   "      1    c  flour\n";
            while (text.size() < bytes) text += "           -sifted twice with care and more words\n";
            text += "\nMix.\n\nMMMMM\n";
            break;
        case kOneHugeLine:
            text = "1 cup ";
            while (text.size() < bytes) text += "apple ";
            text += "\n";
            break;
        case kBrackets:
            text = "1 cup flour ";
            while (text.size() < bytes) text += "()";
            text += "\n";
            break;
        case kDistinctFoods:
            // Every line a food of its own that shares a common word with many stored
            // names: nothing found once serves another line.
            for (std::size_t i = 0; text.size() < bytes; ++i) text += "1 cup flour " + LetterWord(i) + "\n";
            break;
        case kCommonWord:
            // Every line a food of its own beside a word an eighth of the names hold.
            for (std::size_t i = 0; text.size() < bytes; ++i) text += "1 cup egg " + LetterWord(i) + "\n";
            break;
        case kCommonLetter:
            // A letter nearly every name holds, beside a number that some hold.
            for (std::size_t i = 0; text.size() < bytes; ++i) text += "1 cup e " + std::to_string(i) + "\n";
            break;
    }
    return text;
}

// The heap's peak while `work` runs, above what was in use before it.
template <typename Work>
std::size_t PeakDuring(Work&& work) {
    const std::size_t before = heap::inUse.load();
    heap::peak.store(before);
    work();
    return heap::peak.load() - before;
}

const std::vector<std::vector<long>> kSizes{{kOrdinary, kScriptTypes, kContinuations, kOneHugeLine, kBrackets},
                                           {1, 4, 16}};
// Lines that each name a food of their own, alone (5), beside a word many names hold
// (6) or beside a letter nearly all hold (7): the matcher's worst cases, at 1 and 4 MB.
const std::vector<std::vector<long>> kDistinctSizes{{kDistinctFoods, kCommonWord, kCommonLetter}, {1, 4}};

// Times `work` over the text of the state's kind and size, with the heap's peak.
template <typename Work>
void OverText(benchmark::State& state, Work&& work) {
    const std::size_t bytes = static_cast<std::size_t>(state.range(1)) << 20;
    const std::string text = Made(static_cast<Kind>(state.range(0)), bytes);
    std::size_t peak = 0;
    for (auto _ : state) peak = PeakDuring([&] { work(text); });
    state.counters["peak_x_input"] = static_cast<double>(peak) / static_cast<double>(text.size());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}

// The readers alone: the text's title, servings, lines and directions.
void Read(benchmark::State& state) {
    OverText(state, [](const std::string& text) {
        const TextRecipe recipe = ReadRecipeText(text);
        benchmark::DoNotOptimize(recipe.lines.data());
    });
}
BENCHMARK(Read)->ArgNames({"kind", "MB"})->ArgsProduct(kSizes)->Unit(benchmark::kMillisecond)->Iterations(1);

// The readers and the matcher: each line read into its parts and its food found among
// the largest list, the best name of each kept (what matching gives), not planned.
void ReadAndMatch(benchmark::State& state) {
    static const IngredientTable table = bench::LargestIngredientTable();
    static const FoodFinder finder(SortedIngredientNames(table), nullptr);
    OverText(state, [](const std::string& text) {
        const TextRecipe recipe = ReadRecipeText(text);
        std::vector<std::optional<std::string>> best;
        best.reserve(recipe.lines.size());
        for (const TextRecipeLine& line : recipe.lines) {
            best.push_back(line.heading ? std::nullopt : finder.Find(line.read()).match.best);
        }
        benchmark::DoNotOptimize(best.data());
    });
}
BENCHMARK(ReadAndMatch)->ArgNames({"kind", "MB"})->ArgsProduct(kSizes)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(ReadAndMatch)
    ->ArgNames({"kind", "MB"})
    ->ArgsProduct(kDistinctSizes)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void ReadAndPlan(benchmark::State& state) {
    static const IngredientTable table = bench::LargestIngredientTable();
    static const std::vector<std::string> names = SortedIngredientNames(table);
    static const FoodFinder finder(names, nullptr);
    OverText(state, [](const std::string& text) {
        const TextRecipe recipe = ReadRecipeText(text);
        const std::vector<LinePlan> plans = PlanLines(recipe, finder, table, {});
        benchmark::DoNotOptimize(plans.data());
    });
}
BENCHMARK(ReadAndPlan)
    ->ArgNames({"kind", "MB"})
    ->ArgsProduct(kSizes)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(ReadAndPlan)
    ->ArgNames({"kind", "MB"})
    ->ArgsProduct(kDistinctSizes)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
