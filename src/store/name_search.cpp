/*
 * Splits the search box into words and picks the names that hold any or all of them, with names
 * and words compared after FoldCase from the text helpers. SplitSearchWords produces the words
 * that FindMatches takes. HoldsEveryWord serves the narrowing lists and expects words the caller
 * has already folded. FindMatches folds each name once per call and lists a name only once, judged
 * by its trimmed text.
 */
#include "store/name_search.h"

#include <algorithm>
#include <unordered_set>

#include "store/text.h"

namespace quillamet {

std::vector<std::string> SplitSearchWords(std::string_view text) {
    std::vector<std::string> words;
    std::string_view rest = TrimBlanks(text);
    while (!rest.empty()) {
        const std::size_t blank = rest.find(' ');
        if (blank == std::string_view::npos) {
            words.emplace_back(rest);
            break;
        }
        words.emplace_back(TrimBlanks(rest.substr(0, blank)));
        // Trimming what follows the blank swallows a run of blanks, so "red   onion" gives "red"
        // and "onion" and never an empty word.
        rest = TrimBlanks(rest.substr(blank));
    }
    return words;
}

std::vector<std::string> FindMatches(const std::vector<std::string>& names, const std::vector<std::string>& words,
                                     MatchRule rule) {
    std::vector<std::string> found;
    // No words lists nothing here, while HoldsEveryWord with no words accepts every name.
    if (words.empty()) return found;
    // Every name folded once, every word once.
    std::vector<std::string> folded;
    folded.reserve(names.size());
    for (const auto& name : names) folded.push_back(FoldCase(name));
    std::vector<std::string> foldedWords;
    for (const auto& word : words) foldedWords.push_back(FoldCase(word));

    // The views point into the caller's names, which outlive this call; "salt" and "salt " count
    // as one name, and the first one seen is listed.
    std::unordered_set<std::string_view> listed;
    auto add = [&](const std::string& name) {
        const std::string_view trimmed = TrimBlanks(name);
        if (listed.insert(trimmed).second) found.push_back(name);
    };
    if (rule == MatchRule::Any) {
        // The word loop is outermost so the results come in groups: all names of the first word,
        // then the new names of the next word.
        for (const auto& word : foldedWords) {
            for (std::size_t i = 0; i < names.size(); ++i) {
                if (folded[i].find(word) != std::string::npos) add(names[i]);
            }
        }
    } else {
        for (std::size_t i = 0; i < names.size(); ++i) {
            const bool all = std::all_of(foldedWords.begin(), foldedWords.end(), [&](const std::string& word) {
                return folded[i].find(word) != std::string::npos;
            });
            if (all) add(names[i]);
        }
    }
    return found;
}

bool HoldsEveryWord(std::string_view name, const std::vector<std::string>& foldedWords) {
    if (foldedWords.empty()) return true;
    const std::string folded = FoldCase(name);
    return std::all_of(foldedWords.begin(), foldedWords.end(),
                       [&](const std::string& word) { return folded.find(word) != std::string::npos; });
}

}  // namespace quillamet
