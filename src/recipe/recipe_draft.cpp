/*
 * Keeps the analyser's recipe in progress and answers what a save must do next. Each change of the
 * name, directions, extras, lines or servings ends in Changed, which marks the draft unsaved;
 * StartOver and OpenStored set that mark directly. The servings live as three texts: the one the
 * spinner shows, the one the spinner's position stands for, and the one the label is divided by.
 * AddLine and RemoveLine apply pending servings first, so every line is divided by the same
 * servings. The free CheckSave steps through a save's questions in a fixed order, and the draft's
 * CheckSave passes it the trimmed name and directions.
 */
#include "recipe/recipe_draft.h"

#include <algorithm>

#include "recipe/stored_recipe.h"
#include "store/recipe_format.h"
#include "store/text.h"

namespace quillamet {

void RecipeDraft::SetName(std::string name) {
    m_name = std::move(name);
    Changed();
}

void RecipeDraft::SetDirections(std::string directions) {
    m_directions = std::move(directions);
    Changed();
}

// Only the shown and current texts change; the applied text stays until ApplyServings, so
// ServingsPending turns true whenever the new text differs from it.
void RecipeDraft::MoveServings(int position) {
    const quillamet::ServingsPosition servings = ServingsPositions(position);
    m_position = std::clamp(position, kMinServingsPosition, kMaxServingsPosition);
    m_shownText = m_currentText = servings.text;
    m_current = servings.servings;
    Changed();
}

// The value comes from the applied text: "1/3" reads as one third.
float RecipeDraft::AppliedServings() const { return ReadQuantity(m_appliedText); }

// The texts are copied even when nothing is pending or there are no lines; the result only says
// whether the label's figures change. It does not mark the draft unsaved.
bool RecipeDraft::ApplyServings() {
    const bool pending = ServingsPending();
    m_appliedText = m_currentText;
    return pending && !m_lines.empty();
}

bool RecipeDraft::HasIngredientLines() const {
    for (const std::string& line : m_lines.stored()) {
        if (!ReadStoredLineParts(line).quantityText.empty()) return true;
    }
    return false;
}

std::size_t RecipeDraft::AddLine(std::string_view ingredient, std::string_view quantityText, bool fractions,
                                 std::string_view measure) {
    // The result is not needed: the line is added anyway, and adding it already changes the label.
    ApplyServings();
    Changed();
    IngredientLineTexts texts = LineTextsOf(ingredient, quantityText, fractions, measure);
    return m_lines.Add(std::move(texts.shown), std::move(texts.stored));
}

void RecipeDraft::AddSubHeading(std::string_view heading) {
    m_lines.AddSubHeading(heading);
    // A heading is part of the recipe like any line: the recipe now differs from the
    // one saved.
    Changed();
}

bool RecipeDraft::RemoveLine(std::size_t position) {
    if (position >= m_lines.size()) return false;
    // Read before the removal, while the line at this position is still the one being removed.
    const bool ingredientLine = !ReadStoredLineParts(m_lines.stored()[position]).quantityText.empty();
    // The line is taken off the servings the other lines are divided by; headings and
    // spacers change no figure.
    const bool relabelled = ApplyServings();
    m_lines.Remove(position);
    Changed();
    return relabelled || ingredientLine;
}

bool RecipeDraft::ReplaceLineLater(std::size_t position) {
    if (position >= m_lines.size()) return false;
    // The pending replace is set at the same position once the line is gone, so the next AddLine
    // fills the gap.
    const bool relabel = RemoveLine(position);
    m_lines.SetPendingReplace(position);
    return relabel;
}

void RecipeDraft::InsertLater(std::size_t afterLine) {
    m_lines.SetPendingInsert(afterLine);
    Changed();
}

void RecipeDraft::StartOver() {
    m_name.clear();
    m_directions.clear();
    m_lines.Clear();
    m_position = kOneServingPosition;
    m_shownText = m_currentText = m_appliedText = "1";
    m_current = 1.0f;
    m_saved = false;
    m_extras = {};
}

void RecipeDraft::SetExtras(RecipeExtras extras) {
    if (extras == m_extras) return;
    m_extras = std::move(extras);
    Changed();
}

// StartOver first puts the spinner at the one-serving position; only when the stored servings lie
// nearest another position does the spinner's own text replace the stored one, and only then does
// the current value change from 1. The applied and current texts are both the stored text, so
// nothing is pending.
void RecipeDraft::OpenStored(const RecipeForEditing& recipe) {
    const StoredRecipeView& view = recipe.view;
    StartOver();
    m_name = Trimmed(recipe.name);
    // The spinner goes to the nearest position; only a move shows the position's own
    // text, else the stored text stays in sight.
    const int position = PositionForServingsText(view.servingsText, view.servings);
    m_shownText = view.servingsText;
    if (position != m_position) {
        const quillamet::ServingsPosition moved = ServingsPositions(position);
        m_shownText = moved.text;
        m_current = moved.servings;
    }
    m_position = position;
    // Divided by its own servings: its label is the viewer's.
    m_currentText = m_appliedText = view.servingsText;
    m_lines.Assign(view.shownLines, view.storedLines);
    m_directions = view.directions;
    m_saved = true;
}

// Without `going` the taking never stops, so the boolean result is dropped.
std::size_t RecipeDraft::TakeTextRecipe(const TakenRecipe& recipe, const IngredientTable& table) {
    std::size_t leftOut = 0;
    TakeTextRecipe(recipe, table, {}, leftOut);
    return leftOut;
}

bool RecipeDraft::TakeTextRecipe(const TakenRecipe& recipe, const IngredientTable& table, const Going& going,
                                 std::size_t& leftOut) {
    StartOver();
    m_name = recipe.name;
    if (recipe.servingsPosition) {
        MoveServings(*recipe.servingsPosition);
        ApplyServings();
    }
    leftOut = 0;
    std::size_t done = 0;
    for (const TakenRecipe::Line& line : recipe.lines) {
        if (going && done++ % 256 == 0 && !going(done - 1, recipe.lines.size())) return false;
        if (line.heading) {
            AddSubHeading(line.headingText);
            continue;
        }
        const LinePlan& plan = line.plan;
        // The ingredient as stored now, a measure, and parts the recipe file can hold.
        const auto record = plan.state == LineState::Ready && plan.step && !plan.measure.empty()
                                ? FindIngredient(table, plan.ingredient, /*ignoreCase=*/true)
                                : std::nullopt;
        // A non-empty result from CheckLineParts means the recipe file cannot hold these parts, so
        // the line is left out and counted.
        if (!record || CheckLineParts(plan.ingredient, plan.measure)) {
            ++leftOut;
            continue;
        }
        AddLine(plan.ingredient, plan.step->text, plan.step->fractions, plan.measure);
    }
    m_directions = recipe.directions;
    // The taken recipe always ends unsaved, whatever lines made it in.
    m_saved = false;
    return true;
}

bool RecipeDraft::HasUnsavedWork() const {
    if (m_saved) return false;
    // Directions of white space alone (hard blanks and form feeds included) are none.
    const bool directions = m_directions.find_first_not_of(" \t\r\n\v\f\xA0") != std::string::npos;
    return !m_lines.empty() || !TrimBlanks(m_name).empty() || directions;
}

SaveCheck RecipeDraft::CheckSave(const RecipeStore& recipes, const SaveAnswers& answers) const {
    return quillamet::CheckSave(Trimmed(m_name), !m_lines.empty(), Trimmed(m_directions), recipes, answers);
}

RecipeToStore RecipeDraft::ToStore() const {
    return {Trimmed(m_name), Trimmed(m_shownText), m_lines.stored(), Trimmed(m_directions)};
}

std::optional<NutrientTotals> RecipeDraft::Totals(const IngredientTable& table, CaloriesMode calories) const {
    if (!HasIngredientLines()) return std::nullopt;
    // The text the recipe would be stored as, worked out as the viewer works it out.
    const std::string recipe = BuildRecipe("", m_appliedText, m_lines.stored(), "");
    const StoredRecipeView view = RecomputeStoredRecipe(std::string_view(recipe).substr(1), table, calories);
    if (view.panel.values.lblCals.empty()) return std::nullopt;
    return view.handover.totals;
}

// Only the first match in index order is returned, trimmed as stored.
std::optional<std::string> ConflictingRecipe(const RecipeStore& recipes, std::string_view trimmedName) {
    for (const RecipeEntry& entry : recipes.RecipeIndex) {
        if (EqualIgnoringCase(TrimBlanks(entry.Name), trimmedName)) return Trimmed(entry.Name);
    }
    return std::nullopt;
}

// The steps come in a fixed order. The conflict is asked only until it is answered. After that, a
// stored name that matches still stops the save unless it is exactly the one being replaced: with
// "Pancakes" stored and the name "pancakes", answering with replacing "Pancakes" gives Ready, and
// without it gives NameTaken "Pancakes".
SaveCheck CheckSave(std::string_view trimmedName, bool hasLines, std::string_view trimmedDirections,
                    const RecipeStore& recipes, const SaveAnswers& answers) {
    if (trimmedName.empty()) return {SaveStep::NoName, {}};
    if (!answers.conflictAnswered) {
        if (auto stored = ConflictingRecipe(recipes, trimmedName)) return {SaveStep::Conflict, std::move(*stored)};
    }
    if (!hasLines) return {SaveStep::NoLines, {}};
    if (trimmedDirections.empty() && !answers.noDirectionsAccepted) return {SaveStep::AskDirections, {}};
    for (const RecipeEntry& entry : recipes.RecipeIndex) {
        const std::string_view name = TrimBlanks(entry.Name);
        if (!EqualIgnoringCase(name, trimmedName)) continue;
        if (answers.replacing && name == *answers.replacing) continue;
        return {SaveStep::NameTaken, std::string(name)};
    }
    return {SaveStep::Ready, {}};
}

}  // namespace quillamet
