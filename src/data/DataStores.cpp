/*
 * Carries out each store operation on the ingredient table and the recipe store, then brings the
 * side store, the name models and the listeners up to date. Ingredient and recipe changes write
 * the data file first through the quillamet store functions and return at once on failure, before
 * the side store, the names or any signal are touched. The side store's part follows and its
 * failure only adds a notice. Replace and import work on a copy of the table that is moved in only
 * after the write succeeded. Every side-store change clears the cache that keptEntries fills.
 */
#include "data/DataStores.h"

#include <utility>

#include "store/text.h"

namespace quillamet::data {

// A read-again change touches every name. Otherwise the trimmed name is compared, ignoring case,
// with each added and removed name and with both sides of each replacement: " milk " matches a
// change that replaced "Milk" with "Milk, whole".
bool StoreChange::Touches(std::string_view name) const {
    if (readAgain) return true;
    const std::string_view trimmed = TrimBlanks(name);
    const auto same = [&](const std::string& other) { return EqualIgnoringCase(other, trimmed); };
    for (const std::string& n : added) {
        if (same(n)) return true;
    }
    for (const std::string& n : removed) {
        if (same(n)) return true;
    }
    for (const auto& [from, to] : replaced) {
        if (same(from) || same(to)) return true;
    }
    return false;
}

// Nothing is read here; LoadIngredients and LoadRecipes read from the folder later.
DataStores::DataStores(std::filesystem::path dataFolder, QObject* parent)
    : QObject(parent), m_folder(std::move(dataFolder)) {}

namespace {

// A file that could not be read is told with what that means for the saves to it.
void TellReadFailure(StoreResult& result, const std::string& readFailure) {
    // Only a ReadFailed result takes the table's own readFailure text, and only when that text is
    // not empty; every other kind keeps its error.
    if (result.kind == ErrorKind::ReadFailed && !readFailure.empty()) result.error = readFailure;
}

// Sent after a whole file is loaded or the index rebuilt, so listeners work every label out again
// instead of matching names.
StoreChange ReadAgainChange() {
    StoreChange change;
    change.readAgain = true;
    return change;
}

}  // namespace

StoreResult DataStores::LoadIngredients() {
    StoreResult result = quillamet::LoadIngredients(m_ingredients, m_folder);
    TellReadFailure(result, m_ingredients.readFailure);
    // m_sideOpened makes the side store open only on the first load; a later ReadAgain reloads the
    // table but keeps the side store that is already open.
    if (!m_sideOpened) {
        m_sideOpened = true;
        const StoreResult side = m_side.Open(m_folder);
        // Only the side store's notices are carried over; its success or failure leaves the
        // reading's kind as it is.
        result.notices.insert(result.notices.end(), side.notices.begin(), side.notices.end());
    }
    // The name model is rebuilt whole from the table, not name by name.
    m_ingredientNames.reset(SortedIngredientNames(m_ingredients));
    emit ingredientsChanged(ReadAgainChange());
    return result;
}

// Neither the index nor the names are rebuilt here: BuildRecipeIndex has to follow, as ReadAgain
// does.
StoreResult DataStores::LoadRecipes() {
    StoreResult result = quillamet::LoadRecipes(m_recipes, m_folder);
    TellReadFailure(result, m_recipes.readFailure);
    return result;
}

StoreResult DataStores::BuildRecipeIndex() {
    StoreResult result = quillamet::BuildRecipeIndex(m_recipes);
    // The recipe names are rebuilt and the change announced whatever the build returned.
    m_recipeNames.reset(SortedRecipeNames(m_recipes));
    emit recipesChanged(ReadAgainChange());
    return result;
}

void DataStores::ApplyToSideStore(const SideStore::Change& change, StoreResult& result) {
    // The cache is cleared before the side store is applied, so every entry is looked up again
    // after any side-store change, even a failed one.
    m_keptCache.clear();
    const StoreResult side = m_side.Apply(change);
    // The data file is already written, so a failure only becomes a notice and the caller's result
    // stays a success.
    if (!side) result.notices.push_back(side.error + " The household weights of the change were not kept.");
}

namespace {

// The parts the cook gave, over what was kept.
SideEntry WithGiven(SideEntry entry, const DataStores::CooksFigures& given) {
    // Each part the cook gave replaces that part of the entry; parts not given keep what the entry
    // held.
    if (given.weights) entry.weights = *given.weights;
    if (given.figures) entry.figures = *given.figures;
    if (given.addedSugar) entry.addedSugar = *given.addedSugar;
    return entry;
}

// A null pointer gives a CooksFigures with nothing given, so what was kept stands (replace) or the
// entry stays empty (append).
DataStores::CooksFigures WeightsOnly(const std::vector<HouseholdWeight>* weights) {
    DataStores::CooksFigures given;
    if (weights != nullptr) given.weights = *weights;
    return given;
}

}  // namespace

StoreResult DataStores::AppendIngredient(const IngredientRecord& record, const std::vector<HouseholdWeight>* weights) {
    return AppendIngredient(record, WeightsOnly(weights));
}

StoreResult DataStores::ReplaceIngredient(std::string_view oldName, const IngredientRecord& record,
                                          const std::vector<HouseholdWeight>* weights) {
    return ReplaceIngredient(oldName, record, WeightsOnly(weights));
}

StoreResult DataStores::AppendIngredient(const IngredientRecord& record, const CooksFigures& given) {
    // The store function appends to the live table; on failure nothing else changes.
    StoreResult result = quillamet::AppendIngredient(m_ingredients, record, m_folder);
    if (!result) return result;
    // The appended record is the table's last one, and its trimmed name is what the lists show.
    const std::string name = std::as_const(m_ingredients).records.back().TrimmedName();
    SideStore::Change side;
    // Anything the cook gave is put under the stored record. With nothing given, any side entry
    // left under that name is removed, so the new food inherits nothing.
    if (SideEntry entry = WithGiven({}, given); !(entry == SideEntry{})) {
        side.put.emplace_back(std::as_const(m_ingredients).records.back(), std::move(entry));
    } else {
        side.removed.push_back(name);  // what an earlier record of the name left
    }
    ApplyToSideStore(side, result);
    m_ingredientNames.insertName(name);
    emit ingredientsChanged({.added = {name}});
    return result;
}

StoreResult DataStores::RemoveIngredient(std::string_view name) {
    // The only record goes whatever its name: its own name leaves the list.
    const std::string removed =
        m_ingredients.records.size() == 1 ? std::as_const(m_ingredients).records.front().TrimmedName() : Trimmed(name);
    StoreResult result = quillamet::RemoveIngredient(m_ingredients, name, m_folder);
    if (!result) return result;
    // Side-store entries under the removed name go with it.
    ApplyToSideStore({.removed = {removed}}, result);
    m_ingredientNames.removeName(removed);
    emit ingredientsChanged({.removed = {removed}});
    return result;
}

StoreResult DataStores::ReplaceIngredient(std::string_view oldName, const IngredientRecord& record,
                                          const CooksFigures& given) {
    // Removal as RemoveIngredient removes (the only record goes whatever its name; no
    // match removes nothing), then the append, on a copy written once: a failed write
    // leaves the table as it was.
    IngredientTable next = m_ingredients;
    // An empty name means no record matched: then there is no old record, no kept entry and no
    // side-store removal.
    const std::string removed = TakeOutIngredient(next, oldName).value_or(std::string());
    // The old record is looked up by exact name in the live table, which is still unchanged, to
    // find what the side store kept for it.
    const std::optional<IngredientRecord> old =
        removed.empty() ? std::nullopt : FindIngredient(m_ingredients, removed, /*ignoreCase=*/false);
    const std::optional<SideEntry> kept = old ? m_side.Find(*old) : std::nullopt;
    // The write happens here, on the copy; on failure the live table and everything else are left
    // as they were.
    StoreResult result = quillamet::AppendIngredient(next, record, m_folder);
    if (!result) return result;
    m_ingredients = std::move(next);
    const IngredientRecord& stored = std::as_const(m_ingredients).records.back();
    const std::string name = stored.TrimmedName();
    SideStore::Change side;
    if (!removed.empty()) side.removed.push_back(removed);
    // What was kept for the old record follows the new one (not a new food's), with
    // the cook's parts in its place; its figures were for the old record's first
    // measure and go when that measure changed.
    SideEntry entry = WithGiven(given.newFood ? SideEntry{} : kept.value_or(SideEntry{}), given);
    // A first measure of 1 cup before and after, blanks trimmed, keeps the kept figures; 1 cup
    // changed to 2 cups clears them unless the cook gave figures.
    const bool sameAmount = old && old->Quantity1 == stored.Quantity1 && Trimmed(old->Measure1) == Trimmed(stored.Measure1);
    if (!given.figures && !sameAmount) entry.figures.clear();
    // An entry holding nothing is removed under the new name, not stored empty.
    if (entry == SideEntry{}) {
        side.removed.push_back(name);
    } else {
        side.put.emplace_back(stored, std::move(entry));
    }
    ApplyToSideStore(side, result);
    m_ingredientNames.replaceName(removed, name);
    emit ingredientsChanged({.replaced = {{removed, name}}});
    return result;
}

StoreResult DataStores::ImportIngredients(const std::vector<std::pair<std::size_t, IngredientRecord>>& replaced,
                                          const std::vector<IngredientRecord>& added,
                                          const std::vector<std::pair<IngredientRecord, SideEntry>>& kept) {
    // Replacements and appends go into a copy, so a failed write leaves the live table untouched.
    IngredientTable next = m_ingredients;
    StoreChange change;
    for (const auto& [index, record] : replaced) {
        // An index past the end is skipped and is not counted as replaced.
        if (index >= next.records.size()) continue;
        // The old trimmed name is taken before the record is overwritten.
        change.replaced.emplace_back(next.records[index].TrimmedName(), Trimmed(record.Name));
        next.records[index] = record;
        next.records[index].MeasureKinds = ClassifyMeasures(record.Measure1, record.Measure2);
    }
    // firstAdded marks where the appended records begin, so their stored names can be read after
    // the write.
    const std::size_t firstAdded = next.records.size();
    StoreResult result = quillamet::AppendIngredients(next, added, m_folder);
    if (!result) return result;
    m_ingredients = std::move(next);
    SideStore::Change side;
    // The old name of every replaced record leaves the side store.
    for (const auto& [oldName, newName] : change.replaced) side.removed.push_back(oldName);
    for (const auto& [record, entry] : kept) {
        // Fingerprinted as stored (the store settles the record's measure kinds).
        const int index = FindIngredientIndex(m_ingredients, Trimmed(record.Name), /*ignoreCase=*/true);
        if (index >= 0) side.put.emplace_back(std::as_const(m_ingredients).records[static_cast<std::size_t>(index)], entry);
    }
    ApplyToSideStore(side, result);
    for (std::size_t i = firstAdded; i < m_ingredients.records.size(); ++i) {
        change.added.push_back(m_ingredients.records[i].TrimmedName());
    }
    // For example, 300 replaced and 300 added make 600, which is over 500, so the model is reset
    // in one step.
    if (change.replaced.size() + change.added.size() > kNamesInsertedOneByOne) {
        // Thousands of names: one reset is far quicker than as many inserts, at the
        // cost of the lists' current choices.
        m_ingredientNames.reset(SortedIngredientNames(m_ingredients));
    } else {
        // A few names go in one by one, so every list keeps what the user has chosen.
        for (const auto& [oldName, newName] : change.replaced) m_ingredientNames.replaceName(oldName, newName);
        for (const std::string& name : change.added) m_ingredientNames.insertName(name);
    }
    emit ingredientsChanged(change);
    return result;
}

ImportOutcome DataStores::ImportFoods(const usda::FoodTable& table, const std::vector<std::size_t>& chosen,
                                      usda::ClashRule rule, const std::vector<usda::FoodName>* names) {
    ImportOutcome outcome;
    outcome.plan = names ? usda::PlanImport(m_ingredients, table, *names, chosen, rule)
                         : usda::PlanImport(m_ingredients, table, chosen, rule);
    // With nothing to add or replace, nothing is written and the outcome's result stays default.
    if (outcome.plan.added.empty() && outcome.plan.replaced.empty()) return outcome;
    // Each food's table, number and household weights are kept beside its record.
    std::vector<std::pair<IngredientRecord, SideEntry>> kept;
    // replacedFoods[i] is the table row behind replaced[i]; pairs go only up to the shorter of the
    // two lists, and the added records below work the same way.
    for (std::size_t i = 0; i < outcome.plan.replaced.size() && i < outcome.plan.replacedFoods.size(); ++i) {
        kept.emplace_back(outcome.plan.replaced[i].second,
                          usda::SideEntryOf(table, table.foods[outcome.plan.replacedFoods[i]]));
    }
    for (std::size_t i = 0; i < outcome.plan.added.size() && i < outcome.plan.addedFoods.size(); ++i) {
        kept.emplace_back(outcome.plan.added[i], usda::SideEntryOf(table, table.foods[outcome.plan.addedFoods[i]]));
    }
    outcome.result = ImportIngredients(outcome.plan.replaced, outcome.plan.added, kept);
    return outcome;
}

StoreResult DataStores::AppendRecipe(std::string_view name, std::string_view servings,
                                     const std::vector<std::string>& lines, std::string_view directions,
                                     const RecipeExtras& extras) {
    StoreResult result = quillamet::AppendRecipe(m_recipes, name, servings, lines, directions, m_folder);
    if (!result) return result;
    // The appended recipe is the index's last entry.
    const std::string added = Trimmed(m_recipes.RecipeIndex.back().Name);
    // Extras are kept after the write; a failure only adds a notice.
    KeepExtras(m_recipes.RecipeIndex.back(), extras, result);
    m_recipeNames.insertName(added);
    emit recipesChanged({.added = {added}});
    return result;
}

std::string DataStores::RecipeNameLeaving(std::string_view name) const {
    // The only recipe goes whatever its name: its own name leaves the list.
    return m_recipes.RecipeIndex.size() == 1 ? Trimmed(m_recipes.RecipeIndex.front().Name) : Trimmed(name);
}

StoreResult DataStores::RemoveRecipe(std::string_view name) {
    // The name is taken before the removal, while the index still holds the recipe.
    const std::string removed = RecipeNameLeaving(name);
    StoreResult result = quillamet::RemoveRecipe(m_recipes, name, m_folder);
    if (!result) return result;
    // The side store's entry goes only when no recipe still stored answers to that name.
    if (!quillamet::FindRecipeEntry(m_recipes, removed)) m_side.RemoveRecipe(removed);
    m_recipeNames.removeName(removed);
    emit recipesChanged({.removed = {removed}});
    return result;
}

StoreResult DataStores::ReplaceRecipe(std::string_view oldName, std::string_view name, std::string_view servings,
                                      const std::vector<std::string>& lines, std::string_view directions,
                                      const RecipeExtras& extras) {
    const std::string removed = RecipeNameLeaving(oldName);
    StoreResult result = quillamet::ReplaceRecipe(m_recipes, oldName, name, servings, lines, directions, m_folder);
    if (!result) return result;
    const std::string added = Trimmed(m_recipes.RecipeIndex.back().Name);
    // A renamed recipe's old entry is removed; under the same trimmed name nothing is removed
    // before KeepExtras.
    if (removed != added) m_side.RemoveRecipe(removed);
    KeepExtras(m_recipes.RecipeIndex.back(), extras, result);
    m_recipeNames.replaceName(removed, added);
    emit recipesChanged({.replaced = {{removed, added}}});
    return result;
}

void DataStores::WriteOver(DataFile file) {
    // The file as it is now counts as read: the next write goes over it.
    if (file == DataFile::Ingredients) {
        // The table takes the file's current stamp, so the next write finds nothing changed since
        // reading.
        m_ingredients.stamp = StampOf(FindDataFile(m_folder, kIngredientFileName));
    } else {
        m_recipes.stamp = StampOf(FindDataFile(m_folder, kRecipeFileName));
    }
}

StoreResult DataStores::ReadAgain(DataFile file, StoreResult refused) {
    // The file on disk wins: read again, and every list and label shows what it holds.
    StoreResult reading;
    if (file == DataFile::Ingredients) {
        // LoadIngredients also rebuilds the names and announces a read-again change.
        reading = LoadIngredients();
    } else {
        // An index built over a text that could not be read is empty: the list shows that.
        reading = LoadRecipes();
        const StoreResult index = BuildRecipeIndex();
        reading.notices.insert(reading.notices.end(), index.notices.begin(), index.notices.end());
    }
    // The refused result keeps its kind unless the reading failed; then it takes the reading's
    // kind and has the reading's error added.
    refused.error += " Quillamet read it again; your change was not saved.";
    // What the reading found is told now, as it is at start.
    for (const std::string& notice : reading.notices) refused.error += "\n\n" + notice;
    if (!reading) {
        refused.kind = reading.kind;
        refused.error += "\n\n" + reading.error;
    }
    return refused;
}

platform::ChangedFileChoices DataStores::changedFileChoices(DataFile file) {
    const std::string_view name = file == DataFile::Ingredients ? kIngredientFileName : kRecipeFileName;
    // Both choices capture this, so they must not outlive this object.
    return {QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())), [this, file] { WriteOver(file); },
            [this, file](StoreResult refused) { return ReadAgain(file, std::move(refused)); }};
}

const RecipeEntry* DataStores::FindRecipeEntry(std::string_view name) const {
    return quillamet::FindRecipeEntry(m_recipes, name);
}

void DataStores::KeepExtras(const RecipeEntry& entry, const RecipeExtras& extras, StoreResult& result) {
    const StoreResult kept = m_side.PutRecipe(entry.Name, entry.Text, extras);
    if (!kept) result.notices.push_back(kept.error + " The recipe's serving size and weight when cooked were not kept.");
}

RecipeExtras DataStores::recipeExtras(const RecipeEntry& entry) {
    return m_side.FindRecipe(entry.Name, entry.Text).value_or(RecipeExtras{});
}

StoreResult DataStores::keepRecipeExtras(std::string_view name, const RecipeExtras& extras) {
    const RecipeEntry* entry = FindRecipeEntry(name);
    // A recipe no longer stored gives NotFound and keeps nothing.
    if (entry == nullptr) return StoreResult::Failure(ErrorKind::NotFound, "The recipe is no longer stored.");
    StoreResult result;
    KeepExtras(*entry, extras, result);
    // The signal is sent even when keeping failed and only a notice was added.
    emit recipeExtrasChanged();
    return result;
}

const BundledFoods* DataStores::bundledFoods() {
    // m_bundledRead makes the read happen once, even when it found nothing or no folder was set,
    // so a folder set afterwards is never read.
    if (!m_bundledRead) {
        m_bundledRead = true;
        if (!m_bundledFolder.empty()) m_bundled = BundledFoods::Read(m_bundledFolder);
    }
    return m_bundled.get();
}

IngredientEntries DataStores::keptEntries() {
    // The function returned holds this and the cache. Each answer, found or not, is remembered per
    // trimmed name and fingerprint until ApplyToSideStore clears the cache.
    return [this, known = KnownEntries(&m_side, bundledFoods())](const IngredientRecord& record) {
        const auto key = std::make_pair(Trimmed(record.Name), RecordFingerprint(record));
        auto found = m_keptCache.find(key);
        if (found == m_keptCache.end()) found = m_keptCache.emplace(key, known(record)).first;
        return found->second;
    };
}

CurrentLabelPage DataStores::currentLabelPage(const std::vector<std::string>& storedLines, float servings,
                                              const std::string& servingsText, const RecipeExtras& extras) {
    CurrentLabelPage page;
    page.kind = m_labelKind;
    // The label is worked out with the current calories mode and the kept entries, scaled by the
    // recipe's cooked weight from its extras.
    page.label = CurrentLabelOfLines(storedLines, servings, m_ingredients, keptEntries(), m_caloriesMode,
                                     extras.cookedGrams);
    page.servingsText = servingsText;
    page.servingSize = extras.servingSize;
    return page;
}

void DataStores::setLabelKind(LabelKind kind) {
    // Setting the kind it already has sends no signal.
    if (kind == m_labelKind) return;
    m_labelKind = kind;
    emit labelKindChanged();
}

void DataStores::setCaloriesMode(CaloriesMode mode) {
    // Setting the mode it already has sends no signal, so labels are not worked out again for
    // nothing.
    if (mode == m_caloriesMode) return;
    m_caloriesMode = mode;
    emit caloriesModeChanged();
}

}  // namespace quillamet::data
