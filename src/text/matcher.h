#pragma once
// Which stored ingredient a line of a recipe given as text names.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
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
    IngredientMatch RankNames(const std::vector<std::string>& wanted,
                              const std::vector<std::vector<std::string>>& formsOf,
                              const std::vector<std::vector<std::string>>& hintForms,
                              const std::vector<char>& hintIsForm, std::size_t few, bool listAlways) const;
    // The names holding any of a word's forms (itself, its singular) anywhere, in the
    // list's order.
    std::shared_ptr<const std::vector<std::uint32_t>> NamesHolding(const std::string& word) const;
    // Whether any name holds one of the word's forms anywhere.
    bool HeldAnywhere(const std::string& word) const;
    // The line as ranking sees it: its words, each word no name holds by what it is only.
    std::string MemoKey(const std::vector<std::string>& wanted, const std::vector<std::vector<std::string>>& formsOf,
                        const std::vector<std::vector<std::string>>& hintForms, const std::vector<char>& hintIsForm,
                        std::size_t few, bool listAlways) const;
    // Name i folded, as held in m_folded.
    std::string_view FoldedName(std::size_t i) const;

    std::vector<std::string> m_names;
    // What ranking needs of each name that the line does not change, found once.
    struct NamePart {
        std::uint32_t start = 0;   // in the folded name, blanks trimmed
        std::uint32_t length = 0;
        std::int8_t plain = 0;     // a plain form ("raw", "whole")
        std::uint8_t named = 0;    // the forms a cook names that it is ("yolk", "canned")
    };
    struct NameFacts {
        std::uint32_t parts = 0;      // its first part in m_parts
        std::uint32_t partCount = 0;  // its comma-separated parts
        std::uint32_t firstTwo = 0;   // where its second part ends
        std::uint32_t length = 0;     // the name's length, blanks trimmed
        bool brand = false;           // a maker's food ("KELLOGG'S, EGGO, ...")
    };
    std::vector<NameFacts> m_facts;
    // Each word of the names (a run of letters and digits), and where it stands.
    struct WordAt {
        static constexpr std::uint8_t kFirst = 1;       // at the name's start
        static constexpr std::uint8_t kInFirstTwo = 2;  // in its first two parts
        std::uint32_t name = 0;
        std::uint8_t where = 0;
    };
    std::unordered_map<std::string, std::vector<WordAt>> m_words;
    std::unordered_map<std::string, std::vector<std::uint32_t>> m_heads;  // first part → the names
    // Answers and words kept between lines; the matcher may serve two threads.
    struct Memo {
        std::mutex lock;
        std::unordered_map<std::string, IngredientMatch> matches;
        std::unordered_map<std::string, std::shared_ptr<const std::vector<std::uint32_t>>> holding;
        std::size_t holdingKept = 0;
    };
    std::unique_ptr<Memo> m_memo;
    std::vector<NamePart> m_parts;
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
