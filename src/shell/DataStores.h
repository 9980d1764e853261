#pragma once
// The two stores of a run and the name lists that show them, kept in step in this one
// place: the shell creates it once and hands windows a reference. Every change of a
// store that adds or removes a name goes through here, so the analyser's and the
// browser's ingredient lists and the viewer's recipe list always mirror the stores.

#include <QList>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "store/ingredients.h"
#include "store/recipes.h"

class QComboBox;
class QListWidget;
class QListWidgetItem;

namespace quillamet::shell {

class DataStores {
public:
    explicit DataStores(std::filesystem::path dataFolder);

    const std::filesystem::path& folder() const { return m_folder; }
    const IngredientTable& ingredients() const { return m_ingredients; }
    const RecipeStore& recipes() const { return m_recipes; }

    // A list that shows every ingredient name (the analyser's, the browser's). The
    // list is made to sort by the names' order; filled lists get the current names.
    void addIngredientList(QListWidget* list);
    // The viewer's recipe list.
    void setRecipeList(QComboBox* list);

    // Reads "Ing.dat" (created empty when missing) and fills every ingredient list;
    // no entry is chosen afterwards.
    StoreResult LoadIngredients();
    // Reads "Recipe.Dat" (created empty when missing).
    StoreResult LoadRecipes();
    // Builds the recipe index and fills the recipe list; no entry is chosen.
    StoreResult BuildRecipeIndex();

    // Stores a new ingredient and adds its name to every ingredient list, unless the
    // table refused it (full). A failed write keeps the record and the names.
    StoreResult AppendIngredient(const IngredientRecord& record);
    // Removes the ingredient from the table (not yet from the file: SaveIngredients
    // follows) and its name from every ingredient list.
    RemoveResult RemoveIngredient(std::string_view name);
    StoreResult SaveIngredients();

    // Stores a new recipe and adds its name to the recipe list; the chosen entry stays.
    StoreResult AppendRecipe(std::string_view name, std::string_view servings,
                             const std::vector<std::string>& lines, std::string_view directions);
    // Removes the recipe from the index, the text and the file, and its name from the
    // recipe list.
    RecipeRemoveResult RemoveRecipe(std::string_view name);

    // The stored bytes of a name list's entry.
    static std::string NameOf(const QListWidgetItem* item);
    static std::string NameOf(const QComboBox* list, int index);

private:
    void fillIngredientList(QListWidget* list, const std::vector<std::string>& names) const;
    void addIngredientName(const std::string& name);
    void removeIngredientName(const std::string& name);

    std::filesystem::path m_folder;
    IngredientTable m_ingredients;
    RecipeStore m_recipes;
    QList<QListWidget*> m_ingredientLists;
    QComboBox* m_recipeList = nullptr;
};

}  // namespace quillamet::shell
