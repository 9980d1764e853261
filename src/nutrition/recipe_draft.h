#pragma once
// The recipe in progress in the analyser, apart from any window: its lines, its
// servings (the ones the spinner shows and the ones its label is divided by), its
// label worked out from the lines against today's ingredients exactly as a stored
// recipe's is, and the check that says what a save must ask or refuse next.

#include <optional>
#include <string>
#include <string_view>

#include "nutrition/recipe_lines.h"
#include "nutrition/totals.h"
#include "store/ingredients.h"
#include "store/recipes.h"

namespace quillamet {

class RecipeDraft {
public:
    RecipeLines& lines() { return m_lines; }
    const RecipeLines& lines() const { return m_lines; }

    // The servings the spinner shows ("1/3", "4") with their value.
    const std::string& CurrentServingsText() const { return m_currentText; }
    float CurrentServings() const { return m_current; }
    void SetCurrentServings(const ServingsPosition& servings);
    // The servings the label is divided by: those of the last OK.
    const std::string& AppliedServingsText() const { return m_appliedText; }
    // The value a stored recipe's servings text gives ("1/3" is one third).
    float AppliedServings() const;
    bool ServingsPending() const { return m_currentText != m_appliedText; }
    // OK: the shown servings become the ones the label is divided by.
    void ApplyServings() { m_appliedText = m_currentText; }

    // Start Over: no lines (a pending insert or replace stays) and one serving.
    void StartOver();
    // A stored recipe opened for editing: its lines and its servings, applied.
    void TakeOver(const std::string& servingsText, float spinnerServings, std::vector<std::string> shownLines,
                  std::vector<std::string> storedLines);

    // Whether a line with a quantity (an ingredient line) is among the lines.
    bool HasIngredientLines() const;

    // The label's totals per serving: every ingredient line looked up in the table and
    // added in order, divided by the applied servings, as a stored recipe with these
    // lines and servings is worked out. Nothing while no ingredient line added up.
    std::optional<NutrientTotals> Totals(const IngredientTable& table,
                                         CaloriesMode calories = CaloriesMode::Derived) const;

private:
    RecipeLines m_lines;
    std::string m_currentText = "1";
    float m_current = 1.0f;
    std::string m_appliedText = "1";
};

// What a save does next, in the order the save asks: a name, the name conflict, the
// lines, the directions, a name still stored (the save then stops without a word),
// and at last the write itself.
enum class SaveStep { NoName, Conflict, NoLines, AskDirections, NameTaken, Ready };

// What the user answered so far during one save.
struct SaveAnswers {
    bool conflictAnswered = false;
    // Replace and Save: the stored recipe (its trimmed name as stored) that the save
    // replaces in the same write; it is not removed before then.
    std::optional<std::string> replacing;
    bool noDirectionsAccepted = false;
};

struct SaveCheck {
    SaveStep step = SaveStep::Ready;
    // Conflict and NameTaken: the stored recipe's trimmed name as stored.
    std::string storedName;
};

// The first stored recipe, in index order, whose trimmed name equals the trimmed name
// ignoring case: its trimmed name as stored.
std::optional<std::string> ConflictingRecipe(const RecipeStore& recipes, std::string_view trimmedName);

// The next step of a save of a recipe with this trimmed name and directions.
// Names are compared with the stored ones ignoring case; the recipe being replaced
// does not count as taken.
SaveCheck CheckSave(std::string_view trimmedName, bool hasLines, std::string_view trimmedDirections,
                    const RecipeStore& recipes, const SaveAnswers& answers);

}  // namespace quillamet
