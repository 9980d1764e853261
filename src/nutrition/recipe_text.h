#pragma once
// A recipe that exists as text (pasted, a file, a MealMaster file shared by a friend,
// a saved web page holding a schema.org Recipe): its title, servings, ingredient
// lines and sub-headings, and directions; each line matched to a stored ingredient
// and planned as the analyser would add it. Text is UTF-8 in, and the plans hold
// what the recipe file would hold (Windows-1252).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "nutrition/line_reader.h"
#include "store/ingredients.h"

namespace quillamet {

struct TextRecipeLine {
    bool heading = false;       // a sub-heading ("Topping"): `text` holds it
    std::string text;           // as written
    ReadIngredientLine read;    // ingredient lines only
};

struct TextRecipe {
    std::string format;         // "MealMaster", "web page" or "text"
    std::string title;
    std::string servingsText;   // as written ("Serves 4-6"), or empty
    std::optional<double> servings;  // its first number
    std::vector<TextRecipeLine> lines;
    std::string directions;     // lines separated by '\n'
};

TextRecipe ReadRecipeText(std::string_view utf8);

// The servings spinner's position for the recipe's servings, or none when it gives
// none or more than the spinner's last position holds.
std::optional<int> ServingsPositionFor(const TextRecipe& recipe);

// The title as a recipe name (Windows-1252, at most 50 letters, blanks trimmed) and
// the directions as stored (lines ending CR LF); none when the recipe file cannot hold
// a character of them.
inline constexpr std::size_t kRecipeNameLetters = 50;
std::optional<std::string> StoredTitle(std::string_view utf8);
std::optional<std::string> StoredDirectionsText(std::string_view utf8);
// A sub-heading as the recipe file holds it (Windows-1252, no mark character), or none.
std::optional<std::string> StoredHeading(std::string_view utf8);

// The stored ingredient names, folded once, for matching many lines.
class IngredientMatcher {
public:
    explicit IngredientMatcher(std::vector<std::string> storedNames);
    // The best name for the words of an ingredient (UTF-8): the names holding every
    // word first, then those holding the most, then the shorter name, then list order.
    // Words are found anywhere in a name ignoring case, as the search finds them; a
    // plural also finds its singular ("eggs" finds "Egg"). None when no word is held.
    std::optional<std::string> Best(std::string_view words) const;

private:
    std::vector<std::string> m_names;
    std::string m_folded;                // every folded name, each followed by '\n'
    std::vector<std::size_t> m_starts;   // where each name begins in m_folded
};

enum class LineState { Ready, ChooseIngredient, MeasureNotPossible, QuantityNeeded, QuantityTooLarge, NotReady,
                       Skipped };
// "ready", "choose an ingredient", "measure not possible", "quantity needed",
// "quantity too large", "not ready", "skipped".
std::string_view LineStateText(LineState state);

// How a read line goes into the recipe: the ingredient and measure as the recipe
// file holds them (Windows-1252), the quantity step, and what keeps it from being
// ready.
struct LinePlan {
    LineState state = LineState::NotReady;
    std::string ingredient;   // stored name, or empty
    std::string measure;      // a measure the ingredient offers, or empty
    std::optional<StoredStep> step;
    std::string problem;      // for the cook, when not ready
};
// `ingredient`: the stored name chosen for the line (by the matcher or the cook).
LinePlan PlanLine(const ReadIngredientLine& line, const std::optional<std::string>& ingredient,
                  const IngredientTable& table);

// The recipe file's texts of a ready line, as the analyser's Add makes them.
struct PlannedLineTexts {
    std::string shown;
    std::string stored;
};
PlannedLineTexts LineTexts(const LinePlan& plan);

// Every line of a read recipe planned with the matcher's best stored name (headings
// get an empty plan).
std::vector<LinePlan> PlanLines(const TextRecipe& recipe, const IngredientMatcher& matcher,
                                const IngredientTable& table);

// A recipe read from text as the analyser takes it: the name and directions as the
// recipe file holds them, the servings position, and its sub-headings and ready lines
// in order.
struct TakenRecipe {
    struct Line {
        bool heading = false;
        std::string headingText;  // Windows-1252
        LinePlan plan;
    };
    std::string name;
    std::optional<int> servingsPosition;
    std::vector<Line> lines;
    std::string directions;  // lines end CR LF
};
// The sub-headings the recipe file can hold and the ready lines, with one plan per
// line of the recipe (those of headings are not read).
std::vector<TakenRecipe::Line> TakenLines(const TextRecipe& recipe, const std::vector<LinePlan>& plans);

// A recipe file's bytes as text: UTF-8 as it is, anything else read as Windows-1252
// (older recipe files), in UTF-8.
std::string RecipeFileText(std::string_view bytes);

}  // namespace quillamet
