#pragma once
// The two stores of a run and the name models that every name list views, kept in
// step in this one place. The shell creates it once and hands windows a reference.
// Every store change goes through here, one operation per thing the user does, each
// writing its file once: the operation writes first and, only when the write
// succeeded, takes the change into the store and the name models, so a failed write
// changes nothing anywhere. Every change is announced, so each window shows current
// figures without being told by another window.

#include <QObject>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/NameListModel.h"
#include "nutrition/totals.h"
#include "store/ingredients.h"
#include "store/recipes.h"

namespace quillamet::data {

class DataStores final : public QObject {
    Q_OBJECT

public:
    explicit DataStores(std::filesystem::path dataFolder, QObject* parent = nullptr);
    DataStores(const DataStores&) = delete;
    DataStores& operator=(const DataStores&) = delete;

    const std::filesystem::path& folder() const { return m_folder; }
    const IngredientTable& ingredients() const { return m_ingredients; }
    const RecipeStore& recipes() const { return m_recipes; }

    // The sorted trimmed names of every ingredient and of every recipe.
    NameListModel* ingredientNames() { return &m_ingredientNames; }
    NameListModel* recipeNames() { return &m_recipeNames; }

    // Reads "Ing.dat" (created empty when missing) and fills the ingredient names.
    StoreResult LoadIngredients();
    // Reads "Recipe.Dat" (created empty when missing).
    StoreResult LoadRecipes();
    // Builds the recipe index and fills the recipe names.
    StoreResult BuildRecipeIndex();

    // Stores a new ingredient and adds its name.
    StoreResult AppendIngredient(const IngredientRecord& record);
    // Removes the ingredient, writes "Ing.dat" and removes its name.
    StoreResult RemoveIngredient(std::string_view name);
    // Replaces the stored ingredient of that name with the record in one write (the
    // wizard's edit): the old record is removed and the new one appended. Under the
    // same name the name's row stays where it is, so every list keeps its choice.
    StoreResult ReplaceIngredient(std::string_view oldName, const IngredientRecord& record);

    // Replaces the stored records at the given indexes and appends the new records,
    // all in one write (an import of many foods). Every name list shows the new names
    // at once; a failed write or a table too full for them changes nothing. Up to
    // kNamesInsertedOneByOne names the lists keep their choices; above, they are
    // filled anew in one step.
    static constexpr std::size_t kNamesInsertedOneByOne = 500;
    StoreResult ImportIngredients(const std::vector<std::pair<std::size_t, IngredientRecord>>& replaced,
                                  const std::vector<IngredientRecord>& added);

    // Stores a new recipe and adds its name.
    StoreResult AppendRecipe(std::string_view name, std::string_view servings, const std::vector<std::string>& lines,
                             std::string_view directions);
    // Removes the recipe from the index, the text and the file, and its name.
    StoreResult RemoveRecipe(std::string_view name);
    // Replace and Save: the stored recipe `oldName` goes and the new one is appended,
    // in one write; a failure leaves the file, the index and the names as they were.
    StoreResult ReplaceRecipe(std::string_view oldName, std::string_view name, std::string_view servings,
                              const std::vector<std::string>& lines, std::string_view directions);
    // The stored recipe of that name (ignoring case, the last wins), or nullptr.
    const RecipeEntry* FindRecipeEntry(std::string_view name) const;

    // How every label of this run counts calories (the shell sets the user's choice).
    CaloriesMode caloriesMode() const { return m_caloriesMode; }
    // A different mode is announced, so that every label is worked out again.
    void setCaloriesMode(CaloriesMode mode);

signals:
    // The ingredient records changed (added, replaced, removed, imported, read again):
    // every label computed from them is to be worked out again.
    void ingredientsChanged();
    // The stored recipes changed (added, replaced, removed, read again).
    void recipesChanged();
    // Labels count calories another way now: every label is to be worked out again.
    void caloriesModeChanged();

private:
    // Runs a write; when someone else changed the file since it was read, asks whether
    // to write over it (then runs the write again) or to keep the file on disk (then
    // reads that store again and reports the write as not done).
    StoreResult WithDiskCheck(bool ingredients, const std::function<StoreResult()>& operation);
    StoreResult AppendIngredientOnce(const IngredientRecord& record);
    StoreResult RemoveIngredientOnce(std::string_view name);
    StoreResult ReplaceIngredientOnce(std::string_view oldName, const IngredientRecord& record);
    StoreResult AppendRecipeOnce(std::string_view name, std::string_view servings,
                                 const std::vector<std::string>& lines, std::string_view directions);
    StoreResult RemoveRecipeOnce(std::string_view name);
    // The trimmed name a removal of that recipe takes out of the list, as the store
    // picks the recipe.
    std::string RecipeNameLeaving(std::string_view name) const;
    StoreResult ReplaceRecipeOnce(std::string_view oldName, std::string_view name, std::string_view servings,
                                  const std::vector<std::string>& lines, std::string_view directions);
    // Reads the file again after the user chose to keep it as it is on disk; what the
    // reading found (damage, a failure) is added to the result.
    void ReadAgain(bool ingredients, StoreResult& result);
    StoreResult ImportIngredientsOnce(const std::vector<std::pair<std::size_t, IngredientRecord>>& replaced,
                                      std::vector<IngredientRecord> added);

    std::filesystem::path m_folder;
    IngredientTable m_ingredients;
    RecipeStore m_recipes;
    NameListModel m_ingredientNames;
    NameListModel m_recipeNames;
    CaloriesMode m_caloriesMode = CaloriesMode::Derived;
};

}  // namespace quillamet::data
