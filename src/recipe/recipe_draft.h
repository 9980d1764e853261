#pragma once
// The recipe in progress in the analyser, apart from any window: its name, its
// servings (the ones the spinner shows and the ones its label is divided by), its
// lines with their sub-headings, its directions, whether it was saved since its last
// change, its label worked out from the lines against today's ingredients exactly as a
// stored recipe's is, and the check that says what a save must ask or refuse next.
// One operation per thing a cook does; the window shows what the draft holds.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "recipe/recipe_lines.h"
#include "recipe/planned_line.h"
#include "nutrition/totals.h"
#include "store/ingredients.h"
#include "store/recipes.h"
#include "store/side_store.h"

namespace quillamet {

struct RecipeForEditing;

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

// What a save writes: the trimmed name, the servings the spinner shows, the lines and
// the trimmed directions, all as the recipe file holds them.
struct RecipeToStore {
    std::string name;
    std::string servings;
    std::vector<std::string> lines;
    std::string directions;
};

class RecipeDraft {
public:
    // ---- the name and the directions, as the recipe file holds them ----
    const std::string& Name() const { return m_name; }
    void SetName(std::string name);
    // Lines end CR LF.
    const std::string& Directions() const { return m_directions; }
    void SetDirections(std::string directions);

    // ---- what today's labels need beyond the lines ----
    // The serving size and weight when cooked, kept with the recipe when it is saved.
    const RecipeExtras& Extras() const { return m_extras; }
    void SetExtras(RecipeExtras extras);

    // ---- servings ----
    // The spinner's position and the text it shows ("1/3", "4").
    int ServingsPosition() const { return m_position; }
    const std::string& ShownServingsText() const { return m_shownText; }
    // The cook moved the spinner: the position's text is shown, not yet applied.
    void MoveServings(int position);
    // The servings the spinner stands for, with their value.
    const std::string& CurrentServingsText() const { return m_currentText; }
    float CurrentServings() const { return m_current; }
    // The servings the label is divided by: those of the last OK.
    const std::string& AppliedServingsText() const { return m_appliedText; }
    // The value a stored recipe's servings text gives ("1/3" is one third).
    float AppliedServings() const;
    bool ServingsPending() const { return m_currentText != m_appliedText; }
    // OK: the shown servings become the ones the label is divided by. True when the
    // label changes with them (servings were pending and the recipe has lines).
    bool ApplyServings();

    // ---- lines ----
    const RecipeLines& lines() const { return m_lines; }
    // Whether a line with a quantity (an ingredient line) is among the lines.
    bool HasIngredientLines() const;
    // Add: the servings shown are applied first (a line is divided by the servings the
    // older lines are divided by), then the line goes where the next line goes (a
    // pending insert or replace, else the end). The caller has checked the parts with
    // CheckLineParts. Returns its position.
    std::size_t AddLine(std::string_view ingredient, std::string_view quantityText, bool fractions,
                        std::string_view measure);
    // A sub-heading at the end, after a spacer line when the recipe already has lines.
    void AddSubHeading(std::string_view heading);
    // The line dialog's Delete: the servings shown are applied, the line goes. True when
    // the label changes (an ingredient line went, or the servings applied changed it).
    bool RemoveLine(std::size_t position);
    // The line dialog's Replace: the line goes and the next line added takes its place.
    bool ReplaceLineLater(std::size_t position);
    // The line dialog's Insert: the next line added goes after this line.
    void InsertLater(std::size_t afterLine);

    // ---- the recipe as a whole ----
    // Start Over: no name, lines (a pending insert or replace stays) or directions, one
    // serving, not saved.
    void StartOver();
    // A stored recipe opened for editing: its trimmed name, its lines and its servings,
    // applied, its directions; saved. The spinner moves to the position nearest the
    // stored servings and, when that moves it, shows its own text.
    void OpenStored(const RecipeForEditing& recipe);
    // A recipe read from text (Paste's Use, the companion's analyse): starts over, then
    // its name, its servings applied when it gives them, its sub-headings and its ready
    // lines in order, as the cook would add them one by one, and its directions. A
    // ready line whose ingredient is no longer stored, or whose parts the recipe file
    // cannot hold, is left out; their count is returned.
    std::size_t TakeTextRecipe(const TakenRecipe& recipe, const IngredientTable& table);
    // The same, telling `going` how many lines are done of all, now and then; it
    // answers whether to go on. False when it stopped the taking (the draft is then
    // incomplete: the caller keeps the one it had).
    using Going = std::function<bool(std::size_t done, std::size_t all)>;
    bool TakeTextRecipe(const TakenRecipe& recipe, const IngredientTable& table, const Going& going,
                        std::size_t& leftOut);

    // Saved since the last change; every change of the recipe clears it.
    bool Saved() const { return m_saved; }
    void MarkSaved() { m_saved = true; }
    // Lines, a name or directions that were not saved since the last save or Start Over.
    bool HasUnsavedWork() const;

    // The next step of a save with the answers given so far. Names are compared with the
    // stored ones ignoring case; the recipe being replaced does not count as taken.
    SaveCheck CheckSave(const RecipeStore& recipes, const SaveAnswers& answers) const;
    RecipeToStore ToStore() const;

    // The label's totals per serving: every ingredient line looked up in the table and
    // added in order, divided by the applied servings, as a stored recipe with these
    // lines and servings is worked out. Nothing while no ingredient line added up.
    std::optional<NutrientTotals> Totals(const IngredientTable& table,
                                         CaloriesMode calories = CaloriesMode::Derived) const;

private:
    void Changed() { m_saved = false; }

    std::string m_name;
    std::string m_directions;
    RecipeLines m_lines;
    int m_position = kOneServingPosition;
    std::string m_shownText = "1";
    std::string m_currentText = "1";
    float m_current = 1.0f;
    std::string m_appliedText = "1";
    bool m_saved = false;
    RecipeExtras m_extras;
};

// The first stored recipe, in index order, whose trimmed name equals the trimmed name
// ignoring case: its trimmed name as stored.
std::optional<std::string> ConflictingRecipe(const RecipeStore& recipes, std::string_view trimmedName);

// The next step of a save of a recipe with this trimmed name and directions.
SaveCheck CheckSave(std::string_view trimmedName, bool hasLines, std::string_view trimmedDirections,
                    const RecipeStore& recipes, const SaveAnswers& answers);

}  // namespace quillamet
