#pragma once
// The two stores of a run and the name models that every name list views, kept in
// step in this one place. The shell creates it once and hands windows a reference.
// Every store change goes through here, one operation per thing the user does, each
// writing its file once: the operation writes first and, only when the write
// succeeded, takes the change into the store and the name models, so a failed write
// changes nothing anywhere. Every change is announced with the names it touched, so
// each window shows current figures without being told by another window. A file
// another program changed since it was read is reported as a result (ChangedOnDisk),
// never asked about here: the window asks, then calls WriteOver or ReadAgain.

#include <QObject>

#include <filesystem>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/NameListModel.h"
#include "nutrition/current_labels.h"
#include "nutrition/totals.h"
#include "foods/usda_foods.h"
#include "platform/StoreMessages.h"
#include "store/ingredients.h"
#include "store/recipes.h"
#include "recipe/label_drawing.h"
#include "store/side_store.h"
#include "text/line_planner.h"

namespace quillamet::data {

enum class DataFile { Ingredients, Recipes };

// What a change did to the stored names (trimmed, as the lists show them).
struct StoreChange {
    std::vector<std::string> added = {};
    std::vector<std::string> removed = {};
    std::vector<std::pair<std::string, std::string>> replaced = {};  // the old name and the new
    bool readAgain = false;  // the whole file was read: anything may have changed

    // Whether the record of that name (ignoring case) may hold other figures now.
    bool Touches(std::string_view name) const;
};

// An import of foods: what was planned and how the write went.
struct ImportOutcome {
    usda::ImportPlan plan;
    StoreResult result;
};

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

    // Reads "Ing.dat" (created empty when missing) and fills the ingredient names. The
    // first reading also opens the side store of the foods' weights; what is wrong
    // with it is told in the notices and never fails the reading.
    StoreResult LoadIngredients();
    // Reads "Recipe.Dat" (created empty when missing).
    StoreResult LoadRecipes();
    // Builds the recipe index and fills the recipe names.
    StoreResult BuildRecipeIndex();

    // The household weights kept for a stored record, and where it was taken from;
    // nothing for a record changed since by another program.
    std::optional<SideEntry> sideEntry(const IngredientRecord& record) { return m_side.Find(record); }
    SideStore* sideStore() { return &m_side; }
    // The food table that comes with the program, read when first asked for (nothing
    // without a folder, or when it cannot be read); it lends its figures to foods
    // taken from it before the side store kept them.
    void setBundledFoodsFolder(std::filesystem::path folder) { m_bundledFolder = std::move(folder); }
    const BundledFoods* bundledFoods();
    // What the side store, or the bundled table, knows of an ingredient; remembered
    // per record until the side store next changes, so a long recipe's label is worked
    // out again without asking the store line by line.
    IngredientEntries keptEntries();
    // Today's label of a recipe's stored lines (the recipe in progress or a stored one).
    CurrentLabelPage currentLabelPage(const std::vector<std::string>& storedLines, float servings,
                                      const std::string& servingsText, const RecipeExtras& extras);

    // What the cook gives beside a record in the wizard; each part only when given.
    struct CooksFigures {
        std::optional<std::vector<HouseholdWeight>> weights = {};
        std::optional<MoreFigures> figures = {};
        std::optional<bool> addedSugar = {};
        // A new ingredient, not an edit: nothing kept for the name before is its own.
        bool newFood = false;
    };

    // Stores a new ingredient and adds its name; `weights`, when given, the cook's
    // household weights for it.
    StoreResult AppendIngredient(const IngredientRecord& record, const std::vector<HouseholdWeight>* weights = nullptr);
    StoreResult AppendIngredient(const IngredientRecord& record, const CooksFigures& given);
    // Removes the ingredient, writes "Ing.dat" and removes its name.
    StoreResult RemoveIngredient(std::string_view name);
    // Replaces the stored ingredient of that name with the record in one write (the
    // wizard's edit): the old record is removed and the new one appended. Under the
    // same name the name's row stays where it is, so every list keeps its choice.
    // The weights kept for the old record follow the new one, or `weights` take their
    // place when given.
    StoreResult ReplaceIngredient(std::string_view oldName, const IngredientRecord& record,
                                  const std::vector<HouseholdWeight>* weights = nullptr);
    // The same with the parts the cook gave in place of the kept ones.
    StoreResult ReplaceIngredient(std::string_view oldName, const IngredientRecord& record, const CooksFigures& given);

    // Replaces the stored records at the given indexes and appends the new records,
    // all in one write (an import of many foods). Every name list shows the new names
    // at once; a failed write or a table too full for them changes nothing. Up to
    // kNamesInsertedOneByOne names the lists keep their choices; above, they are
    // filled anew in one step.
    static constexpr std::size_t kNamesInsertedOneByOne = 500;
    // `kept`: what the side store keeps for records of the import (their weights).
    StoreResult ImportIngredients(const std::vector<std::pair<std::size_t, IngredientRecord>>& replaced,
                                  const std::vector<IngredientRecord>& added,
                                  const std::vector<std::pair<IngredientRecord, SideEntry>>& kept = {});
    // The foods chosen from a food table (their indexes; `names` the names they are
    // imported under, worked out when not given), planned against the ingredients
    // stored now and imported in one write: the import window, the starter set and
    // the paste window's food taken from the table.
    ImportOutcome ImportFoods(const usda::FoodTable& table, const std::vector<std::size_t>& chosen,
                              usda::ClashRule rule, const std::vector<usda::FoodName>* names = nullptr);

    // Stores a new recipe and adds its name; the side store keeps its extras (serving
    // size, weight when cooked) for the text written.
    StoreResult AppendRecipe(std::string_view name, std::string_view servings, const std::vector<std::string>& lines,
                             std::string_view directions, const RecipeExtras& extras = {});
    // Removes the recipe from the index, the text and the file, and its name; and
    // what the side store kept for it.
    StoreResult RemoveRecipe(std::string_view name);
    // Replace and Save: the stored recipe `oldName` goes and the new one is appended,
    // in one write; a failure leaves the file, the index and the names as they were.
    StoreResult ReplaceRecipe(std::string_view oldName, std::string_view name, std::string_view servings,
                              const std::vector<std::string>& lines, std::string_view directions,
                              const RecipeExtras& extras = {});
    // What the side store keeps for the stored recipe (nothing for a recipe changed
    // since), and keeping new extras for the recipe stored under that name.
    RecipeExtras recipeExtras(const RecipeEntry& entry);
    StoreResult keepRecipeExtras(std::string_view name, const RecipeExtras& extras);
    // The stored recipe of that name (ignoring case, the last wins), or nullptr.
    const RecipeEntry* FindRecipeEntry(std::string_view name) const;

    // A write refused as ChangedOnDisk, answered by the user: WriteOver takes the file
    // on disk as read, so the same operation run again writes over it; ReadAgain lets
    // the file on disk win, reads it again and gives the refused result with what the
    // reading found.
    void WriteOver(DataFile file);
    StoreResult ReadAgain(DataFile file, StoreResult refused);
    // The two answers for the window's question about a changed file.
    platform::ChangedFileChoices changedFileChoices(DataFile file);

    // How every label of this run counts calories (the shell sets the user's choice).
    CaloriesMode caloriesMode() const { return m_caloriesMode; }
    // The label the windows show in the classic label's place; classic by default.
    LabelKind labelKind() const { return m_labelKind; }
    void setLabelKind(LabelKind kind);
    // A different mode is announced, so that every label is worked out again.
    void setCaloriesMode(CaloriesMode mode);

signals:
    // The ingredient records changed (added, replaced, removed, imported, read again):
    // every label computed from a touched record is to be worked out again.
    void ingredientsChanged(const quillamet::data::StoreChange& change);
    // The stored recipes changed (added, replaced, removed, read again).
    void recipesChanged(const quillamet::data::StoreChange& change);
    // Labels count calories another way now: every label is to be worked out again.
    void caloriesModeChanged();
    void labelKindChanged();
    // The serving size or weight when cooked of a stored recipe changed.
    void recipeExtrasChanged();

private:
    // The trimmed name a removal of that recipe takes out of the list, as the store
    // picks the recipe.
    std::string RecipeNameLeaving(std::string_view name) const;

    // The side store's part of an operation, after its data file was written: a
    // failure is told in the notices, never undoes the write.
    void ApplyToSideStore(const SideStore::Change& change, StoreResult& result);
    void KeepExtras(const RecipeEntry& entry, const RecipeExtras& extras, StoreResult& result);

    std::filesystem::path m_folder;
    IngredientTable m_ingredients;
    SideStore m_side;
    std::filesystem::path m_bundledFolder;
    std::unique_ptr<BundledFoods> m_bundled;
    bool m_bundledRead = false;
    std::map<std::pair<std::string, std::uint64_t>, std::optional<SideEntry>> m_keptCache;
    bool m_sideOpened = false;
    RecipeStore m_recipes;
    NameListModel m_ingredientNames;
    NameListModel m_recipeNames;
    CaloriesMode m_caloriesMode = CaloriesMode::Derived;
    LabelKind m_labelKind = LabelKind::Classic;
};

}  // namespace quillamet::data
