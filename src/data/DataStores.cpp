#include "data/DataStores.h"

#include <utility>

#include "platform/MessageBox.h"
#include "store/text.h"

namespace quillamet::data {

DataStores::DataStores(std::filesystem::path dataFolder, QObject* parent)
    : QObject(parent), m_folder(std::move(dataFolder)) {}

namespace {

// A file that could not be read is told with what that means for the saves to it.
void TellReadFailure(StoreResult& result, const std::string& readFailure) {
    if (result.kind == ErrorKind::ReadFailed && !readFailure.empty()) result.error = readFailure;
}

}  // namespace

StoreResult DataStores::LoadIngredients() {
    StoreResult result = quillamet::LoadIngredients(m_ingredients, m_folder);
    TellReadFailure(result, m_ingredients.readFailure);
    m_ingredientNames.reset(SortedIngredientNames(m_ingredients));
    emit ingredientsChanged();
    return result;
}

StoreResult DataStores::LoadRecipes() {
    StoreResult result = quillamet::LoadRecipes(m_recipes, m_folder);
    TellReadFailure(result, m_recipes.readFailure);
    return result;
}

StoreResult DataStores::BuildRecipeIndex() {
    StoreResult result = quillamet::BuildRecipeIndex(m_recipes);
    m_recipeNames.reset(SortedRecipeNames(m_recipes));
    emit recipesChanged();
    return result;
}

StoreResult DataStores::AppendIngredientOnce(const IngredientRecord& record) {
    StoreResult result = quillamet::AppendIngredient(m_ingredients, record, m_folder);
    if (result) m_ingredientNames.insertName(std::as_const(m_ingredients).records.back().TrimmedName());
    return result;
}

StoreResult DataStores::RemoveIngredientOnce(std::string_view name) {
    // The only record goes whatever its name: its own name leaves the list.
    const std::string removed =
        m_ingredients.records.size() == 1 ? std::as_const(m_ingredients).records.front().TrimmedName() : Trimmed(name);
    StoreResult result = quillamet::RemoveIngredient(m_ingredients, name, m_folder);
    if (result) m_ingredientNames.removeName(removed);
    return result;
}

StoreResult DataStores::ReplaceIngredientOnce(std::string_view oldName, const IngredientRecord& record) {
    // Removal as RemoveIngredient removes (the only record goes whatever its name; no
    // match removes nothing), then the append, on a copy written once: a failed write
    // leaves the table as it was.
    IngredientTable next = m_ingredients;
    const std::string removed = TakeOutIngredient(next, oldName).value_or(std::string());
    StoreResult result = quillamet::AppendIngredient(next, record, m_folder);
    if (!result) return result;
    m_ingredients = std::move(next);
    m_ingredientNames.replaceName(removed, std::as_const(m_ingredients).records.back().TrimmedName());
    return result;
}

StoreResult DataStores::ImportIngredientsOnce(const std::vector<std::pair<std::size_t, IngredientRecord>>& replaced,
                                              std::vector<IngredientRecord> added) {
    IngredientTable next = m_ingredients;
    std::vector<std::pair<std::string, std::string>> renamed;  // old and new name of a replaced record
    for (const auto& [index, record] : replaced) {
        if (index >= next.records.size()) continue;
        renamed.emplace_back(next.records[index].TrimmedName(), Trimmed(record.Name));
        next.records[index] = record;
        next.records[index].MeasureKinds = ClassifyMeasures(record.Measure1, record.Measure2);
    }
    const std::size_t firstAdded = next.records.size();
    StoreResult result = quillamet::AppendIngredients(next, std::move(added), m_folder);
    if (!result) return result;
    m_ingredients = std::move(next);
    const std::size_t changes = renamed.size() + (m_ingredients.records.size() - firstAdded);
    if (changes > kNamesInsertedOneByOne) {
        // Thousands of names: one reset is far quicker than as many inserts, at the
        // cost of the lists' current choices.
        m_ingredientNames.reset(SortedIngredientNames(m_ingredients));
        return result;
    }
    // A few names go in one by one, so every list keeps what the user has chosen.
    for (const auto& [oldName, newName] : renamed) m_ingredientNames.replaceName(oldName, newName);
    for (std::size_t i = firstAdded; i < m_ingredients.records.size(); ++i) {
        m_ingredientNames.insertName(m_ingredients.records[i].TrimmedName());
    }
    return result;
}

StoreResult DataStores::AppendRecipeOnce(std::string_view name, std::string_view servings,
                                     const std::vector<std::string>& lines, std::string_view directions) {
    StoreResult result = quillamet::AppendRecipe(m_recipes, name, servings, lines, directions, m_folder);
    if (result) m_recipeNames.insertName(Trimmed(m_recipes.RecipeIndex.back().Name));
    return result;
}

std::string DataStores::RecipeNameLeaving(std::string_view name) const {
    // The only recipe goes whatever its name: its own name leaves the list.
    return m_recipes.RecipeIndex.size() == 1 ? Trimmed(m_recipes.RecipeIndex.front().Name) : Trimmed(name);
}

StoreResult DataStores::RemoveRecipeOnce(std::string_view name) {
    const std::string removed = RecipeNameLeaving(name);
    StoreResult result = quillamet::RemoveRecipe(m_recipes, name, m_folder);
    if (result) m_recipeNames.removeName(removed);
    return result;
}

StoreResult DataStores::ReplaceRecipeOnce(std::string_view oldName, std::string_view name, std::string_view servings,
                                          const std::vector<std::string>& lines, std::string_view directions) {
    const std::string removed = RecipeNameLeaving(oldName);
    StoreResult result = quillamet::ReplaceRecipe(m_recipes, oldName, name, servings, lines, directions, m_folder);
    if (result) m_recipeNames.replaceName(removed, Trimmed(m_recipes.RecipeIndex.back().Name));
    return result;
}

StoreResult DataStores::AppendIngredient(const IngredientRecord& record) {
    return WithDiskCheck(true, [&] { return AppendIngredientOnce(record); });
}

StoreResult DataStores::RemoveIngredient(std::string_view name) {
    return WithDiskCheck(true, [&] { return RemoveIngredientOnce(name); });
}

StoreResult DataStores::ReplaceIngredient(std::string_view oldName, const IngredientRecord& record) {
    return WithDiskCheck(true, [&] { return ReplaceIngredientOnce(oldName, record); });
}

StoreResult DataStores::AppendRecipe(std::string_view name, std::string_view servings,
                                     const std::vector<std::string>& lines, std::string_view directions) {
    return WithDiskCheck(false, [&] { return AppendRecipeOnce(name, servings, lines, directions); });
}

StoreResult DataStores::RemoveRecipe(std::string_view name) {
    return WithDiskCheck(false, [&] { return RemoveRecipeOnce(name); });
}

StoreResult DataStores::ReplaceRecipe(std::string_view oldName, std::string_view name, std::string_view servings,
                                      const std::vector<std::string>& lines, std::string_view directions) {
    return WithDiskCheck(false, [&] { return ReplaceRecipeOnce(oldName, name, servings, lines, directions); });
}

StoreResult DataStores::ImportIngredients(const std::vector<std::pair<std::size_t, IngredientRecord>>& replaced,
                                          const std::vector<IngredientRecord>& added) {
    return WithDiskCheck(true, [&] { return ImportIngredientsOnce(replaced, added); });
}

StoreResult DataStores::WithDiskCheck(bool ingredients, const std::function<StoreResult()>& operation) {
    StoreResult result = operation();
    if (result.kind == ErrorKind::ChangedOnDisk) {
        const QString file = QString::fromUtf8(ingredients ? kIngredientFileName.data() : kRecipeFileName.data());
        const platform::MsgAnswer answer = platform::ShowMessage(
            nullptr,
            QStringLiteral("\"%1\" was changed by another program since Quillamet read it.").arg(file) +
                QStringLiteral("\n\nYes: write your change over it (the other program's change is lost).") +
                QStringLiteral("\nNo: keep the file as it is on disk. Quillamet reads it again; your change is not "
                               "saved, and what you typed stays on screen."),
            QStringLiteral("File Changed on Disk"), platform::MsgIcon::Question, platform::MsgButtons::YesNo);
        if (answer == platform::MsgAnswer::Yes) {
            // The file as it is now counts as read: the write goes over it.
            if (ingredients) {
                m_ingredients.stamp = StampOf(FindDataFile(m_folder, kIngredientFileName));
            } else {
                m_recipes.stamp = StampOf(FindDataFile(m_folder, kRecipeFileName));
            }
            result = operation();
        } else {
            ReadAgain(ingredients, result);
            return result;
        }
    }
    if (result) {
        if (ingredients) {
            emit ingredientsChanged();
        } else {
            emit recipesChanged();
        }
    }
    return result;
}

void DataStores::ReadAgain(bool ingredients, StoreResult& result) {
    // The file on disk wins: read again, and every list and label shows what it holds.
    StoreResult reading;
    if (ingredients) {
        reading = LoadIngredients();
    } else {
        // An index built over a text that could not be read is empty: the list shows that.
        reading = LoadRecipes();
        const StoreResult index = BuildRecipeIndex();
        reading.notices.insert(reading.notices.end(), index.notices.begin(), index.notices.end());
    }
    result.error += " Quillamet read it again; your change was not saved.";
    // What the reading found is told now, as it is at start.
    for (const std::string& notice : reading.notices) result.error += "\n\n" + notice;
    if (!reading) {
        result.kind = reading.kind;
        result.error += "\n\n" + reading.error;
    }
}

const RecipeEntry* DataStores::FindRecipeEntry(std::string_view name) const {
    return quillamet::FindRecipeEntry(m_recipes, name);
}

void DataStores::setCaloriesMode(CaloriesMode mode) {
    if (mode == m_caloriesMode) return;
    m_caloriesMode = mode;
    emit caloriesModeChanged();
}

}  // namespace quillamet::data
