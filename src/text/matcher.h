#pragma once
// Which stored ingredient a line of a recipe given as text names.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quillamet {

// What the matcher finds for a line: the best name, whether it is sure of it (an
// ingredient of the cook's named as the line names it, or the one food the line means
// by the rules below), and else the best few for the cook to choose from.
struct IngredientMatch {
    std::optional<std::string> best;
    bool decided = false;
    std::vector<std::string> candidates;  // best first; empty when decided
    bool ownName = false;                 // the cook's ingredient named as the line names it
};

// Whether a folded word names a form a food comes in that a cook says when meaning it
// ("yolk", "canned", "dried", "cooked"...).
bool IsFormWord(std::string_view folded);
// Whether a folded word beside a food leaves it the same food: a size, how it is cut
// or measured, its temperature ("large", "chopped", "softened").
bool IsNeutralWord(std::string_view folded);

// The stored ingredient names, folded once, for matching many lines.
class IngredientMatcher {
public:
    explicit IngredientMatcher(std::vector<std::string> storedNames);
    // The best name for the words of an ingredient (UTF-8): the names holding every
    // word first, then those holding the most, then the shorter name, then list order.
    // Words are found anywhere in a name ignoring case, as the search finds them; a
    // plural also finds its singular ("eggs" finds "Egg"). None when no word is held.
    std::optional<std::string> Best(std::string_view words) const;
    // `hints`: words beside the food's name that say which form is meant (a comment's
    // "85% lean", "juiced"; "canned" for a can); they choose among the names, never
    // add one.
    IngredientMatch Find(std::string_view words, std::size_t few = 5, std::string_view hints = {}) const;
    // The best few names for the words, best first, whether or not one is sure: what a
    // cook may choose among.
    std::vector<std::string> Nearest(std::string_view words, std::size_t few, std::string_view hints = {}) const;
    // The cook's ingredient named as the words name it (ignoring case and marks), the
    // first of them in list order: what Find decides at once.
    std::optional<std::string> OwnName(std::string_view words) const;

private:
    IngredientMatch Rank(std::string_view words, std::size_t few, std::string_view hints, bool listAlways) const;
    // Name i folded, as held in m_folded.
    std::string_view FoldedName(std::size_t i) const;

    std::vector<std::string> m_names;
    std::string m_folded;                // every folded name, each followed by '\n'
    std::vector<std::size_t> m_starts;   // where each name begins in m_folded
    std::unordered_map<std::string, std::size_t> m_keys;  // each name's words → the name
    // Where each three letters stand in m_folded, in order: a word is looked for only
    // where its first three letters are, not through every name.
    std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> m_trigrams;
    // Calls `at` with each place of `form` in m_folded, in order.
    template <typename At>
    void ForEachPlace(std::string_view form, At&& at) const;
};

}  // namespace quillamet
