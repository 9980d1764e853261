/*
 * Holds the analyser's recipe in progress: its lines and two servings texts, one that the spinner
 * shows and one last applied to the label. Totals rebuilds the stored recipe text from the applied
 * servings and the stored lines, then runs it through RecomputeStoredRecipe, so the draft's label
 * is worked out as a stored recipe's is. CheckSave returns the first step of a save not yet met,
 * skipping what SaveAnswers records as already answered.
 */
#include "nutrition/recipe_draft.h"

#include "nutrition/stored_recipe.h"
#include "store/recipe_format.h"
#include "store/text.h"

namespace quillamet {

void RecipeDraft::SetCurrentServings(const ServingsPosition& servings) {
    // Only the shown servings change here; the label keeps the applied text until ApplyServings,
    // so ServingsPending is true while the two differ.
    m_currentText = servings.text;
    m_current = servings.servings;
}

float RecipeDraft::AppliedServings() const { return ReadQuantity(m_appliedText); }

void RecipeDraft::StartOver() {
    m_lines.Clear();
    // Both texts are reset together, so no servings change is left pending.
    m_currentText = m_appliedText = "1";
    m_current = 1.0f;
}

void RecipeDraft::TakeOver(const std::string& servingsText, float spinnerServings, std::vector<std::string> shownLines,
                           std::vector<std::string> storedLines) {
    m_lines.Assign(std::move(shownLines), std::move(storedLines));
    // Current and applied texts are set equal, so the opened recipe's servings count as applied;
    // the spinner value is taken as given, not read from the text.
    m_currentText = m_appliedText = servingsText;
    m_current = spinnerServings;
}

bool RecipeDraft::HasIngredientLines() const {
    for (const std::string& line : m_lines.stored()) {
        if (!ReadStoredLineParts(line).quantityText.empty()) return true;
    }
    return false;
}

std::optional<NutrientTotals> RecipeDraft::Totals(const IngredientTable& table, CaloriesMode calories) const {
    if (!HasIngredientLines()) return std::nullopt;
    // The text the recipe would be stored as, worked out as the viewer works it out.
    const std::string recipe = BuildRecipe("", m_appliedText, m_lines.stored(), "");
    const StoredRecipeView view = RecomputeStoredRecipe(std::string_view(recipe).substr(1), table, calories);
    if (view.panel.values.lblCals.empty()) return std::nullopt;
    return view.handover.totals;
}

std::optional<std::string> ConflictingRecipe(const RecipeStore& recipes, std::string_view trimmedName) {
    for (const RecipeEntry& entry : recipes.RecipeIndex) {
        if (EqualIgnoringCase(TrimBlanks(entry.Name), trimmedName)) return Trimmed(entry.Name);
    }
    return std::nullopt;
}

SaveCheck CheckSave(std::string_view trimmedName, bool hasLines, std::string_view trimmedDirections,
                    const RecipeStore& recipes, const SaveAnswers& answers) {
    if (trimmedName.empty()) return {SaveStep::NoName, {}};
    // The conflict check runs only until the user has answered it; after that, the save goes on to
    // the lines and directions.
    if (!answers.conflictAnswered) {
        if (auto stored = ConflictingRecipe(recipes, trimmedName)) return {SaveStep::Conflict, std::move(*stored)};
    }
    if (!hasLines) return {SaveStep::NoLines, {}};
    if (trimmedDirections.empty() && !answers.noDirectionsAccepted) return {SaveStep::AskDirections, {}};
    for (const RecipeEntry& entry : recipes.RecipeIndex) {
        const std::string_view name = TrimBlanks(entry.Name);
        if (!EqualIgnoringCase(name, trimmedName)) continue;
        // A case-insensitive match still counts as taken unless it equals the name being replaced
        // exactly, with case.
        if (answers.replacing && name == *answers.replacing) continue;
        return {SaveStep::NameTaken, std::string(name)};
    }
    return {SaveStep::Ready, {}};
}

}  // namespace quillamet
