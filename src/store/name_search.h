#pragma once
// The ingredient search over stored names: the search window, the lists that narrow
// as the cook types, and the food table's search.

#include <string>
#include <string_view>
#include <vector>

namespace quillamet {

// The ingredient search: the words of the search box (separated by runs of blanks;
// commas and other characters stay in their word) and the names that hold any or all
// of them, ignoring case, anywhere in the name. "Any" lists the names of the first
// word, then the further names of the second word and so on, each group in the
// names' order; "All" lists the names holding every word in the names' order. No
// name is listed twice.
std::vector<std::string> SplitSearchWords(std::string_view text);
enum class MatchRule { Any, All };
std::vector<std::string> FindMatches(const std::vector<std::string>& names, const std::vector<std::string>& words,
                                     MatchRule rule);
// Whether the name holds every one of the words (the "All" rule), ignoring case; the
// words come folded with FoldCase. No words: every name does. For lists that narrow
// as the cook types.
bool HoldsEveryWord(std::string_view name, const std::vector<std::string>& foldedWords);

}  // namespace quillamet
