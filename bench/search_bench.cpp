// The ingredient search at the largest ingredient list: FindMatches with three common
// words beside its floor, a case-insensitive substring scan of every name once per
// word, timed side by side.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "largest_files.h"
#include "store/name_search.h"
#include "store/text.h"

namespace {

using namespace quillamet;

const std::vector<std::string>& Names() {
    static const std::vector<std::string> names = SortedIngredientNames(bench::LargestIngredientTable());
    return names;
}

// Words that occur in many names of the generated list.
const std::vector<std::string> kWords = {"apple", "RICE", "no. 1"};

void FindMatchesAnyThreeWords(benchmark::State& state) {
    std::size_t found = 0;
    for (auto _ : state) {
        found = FindMatches(Names(), kWords, MatchRule::Any).size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(FindMatchesAnyThreeWords)->Unit(benchmark::kMillisecond);

void FindMatchesAllThreeWords(benchmark::State& state) {
    std::size_t found = 0;
    for (auto _ : state) {
        found = FindMatches(Names(), kWords, MatchRule::All).size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(FindMatchesAllThreeWords)->Unit(benchmark::kMillisecond);

// The floor: every name folded and searched once per word, nothing kept.
void ScanAllNamesOncePerWord(benchmark::State& state) {
    std::size_t hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (const std::string& word : kWords) {
            const std::string folded = FoldCase(word);
            for (const std::string& name : Names()) {
                if (FoldCase(name).find(folded) != std::string::npos) ++hits;
            }
        }
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(ScanAllNamesOncePerWord)->Unit(benchmark::kMillisecond);

}  // namespace
