#pragma once
// Which food a line of a recipe given as text means: an ingredient of the cook's named
// as the line names it; else the food the table of everyday recipe words gives for
// the line's words, found among the cook's ingredients by the name the import gives
// it, or offered from the food table when the cook lacks it; else the matcher's best.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foods/usda_foods.h"
#include "text/line_reader.h"
#include "text/matcher.h"

namespace quillamet {

// The table of everyday words, kept beside the bundled food table.
inline constexpr std::string_view kEverydayWordsName = "everyday-words.txt";

// A line of the table: the words ("unsalted butter | sweet butter") and the food number.
struct EverydayWord {
    std::string phrase;  // UTF-8, as written
    std::string number;  // the food's NDB number
};
// The lines "phrase | phrase = 01145  # description"; blank lines and lines starting
// with '#' are skipped. A line without " = " and a number is named in `bad` (its
// 1-based line number) and skipped.
std::vector<EverydayWord> ReadEverydayWords(std::string_view text, std::vector<std::size_t>* bad = nullptr);

// The words of a food's name as the word table compares them: plain lower-case letters
// ("jalapeño" → "jalapeno"), marks between words as blanks ("half-and-half" → "half
// and half", "confectioners' sugar" → "confectioners sugar").
std::vector<std::string> PhraseWords(std::string_view utf8);

// The word table over a food table: each phrase's food (its index in the table).
class EverydayWords {
public:
    EverydayWords() = default;
    // Phrases whose number the table does not hold, or whose food it does not import,
    // are left out and named in `unknown`.
    EverydayWords(const std::vector<EverydayWord>& words, const usda::FoodTable& table,
                  const std::vector<usda::FoodName>& names, std::vector<std::string>* unknown = nullptr);

    // The food the words of a line mean. Tried in turn: the words with what the hints
    // say ("lemon" and "juiced": "lemon juice"; "chickpeas" in a can: "canned
    // chickpeas"), the words themselves, then without words in front that leave the
    // food as it is ("large eggs", "finely chopped onion"). Nothing when no phrase
    // fits, or when a hint names a form ("cooked", "85%") that the food found is not in.
    std::optional<std::size_t> Lookup(std::string_view name, std::string_view hints) const;
    std::size_t size() const { return m_foods.size(); }

private:
    std::optional<std::size_t> Exact(const std::vector<std::string>& words) const;

    std::unordered_map<std::string, std::size_t> m_foods;  // phrase key → food
    const usda::FoodTable* m_table = nullptr;
    const std::vector<usda::FoodName>* m_names = nullptr;
};

// The food table that comes with the program, read once: its foods, their names, the
// matcher over them and the everyday words.
struct BundledFoods {
    usda::FoodTable table;
    std::vector<usda::FoodName> named;
    std::vector<std::string> names;  // by food; empty for a food not imported
    std::unique_ptr<IngredientMatcher> matcher;
    EverydayWords words;

    // Nothing when the folder holds no readable food table; without a word table the
    // foods are still offered.
    static std::unique_ptr<BundledFoods> Read(const std::filesystem::path& folder);

    // The household weights of the food an ingredient was taken from: the food whose
    // import name it bears and whose record it still is, byte for byte. An ingredient
    // changed since, or of another name, is lent none.
    const std::vector<usda::HouseholdWeight>* WeightsOf(const IngredientRecord& record) const;
    // What the side store would keep for such an ingredient (its weights and the
    // further figures of the food), under the same condition.
    std::optional<SideEntry> EntryOf(const IngredientRecord& record) const;
    // An entry the side store kept before it held the further figures: those of its
    // food by the number it keeps, where the record is still in that food's measure.
    void AddFiguresTo(SideEntry& entry, const IngredientRecord& record) const;
    std::unordered_map<std::string, std::size_t> byName;  // folded import name → food
};

// What a line's food is: what the matcher found among the cook's ingredients, and a
// food of the bundled table the cook can take when none of theirs is the one meant.
struct LineFood {
    IngredientMatch match;
    std::optional<std::size_t> bundled;
    std::string bundledName;  // its name, as the import gives it
    bool fromWords = false;  // the bundled food is the one the word table means
};

class FoodFinder {
public:
    // `bundled` may be null (no food table with the program); it must outlive this.
    FoodFinder(std::vector<std::string> storedNames, const BundledFoods* bundled);
    LineFood Find(const ReadIngredientLine& line) const;
    const IngredientMatcher& matcher() const { return m_matcher; }
    const BundledFoods* bundled() const { return m_bundled; }

private:
    IngredientMatcher m_matcher;
    std::unordered_map<std::string, std::string> m_storedByFolded;  // folded name → stored name
    const BundledFoods* m_bundled;
};

// What keeps a line whose food the cook lacks from being ready, for the cook.
std::string TakeFoodProblem(const std::string& foodName);

}  // namespace quillamet
