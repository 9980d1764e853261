/*
 * Keeps the run's ingredient table and recipe store together with the Qt lists that show their
 * names. Each store-changing method first calls the core store function, then updates the lists
 * under a QSignalBlocker, so no selection signals fire while entries come and go. Entries keep the
 * stored CP1252 bytes of their names: ingredient entries are NameItem objects, and recipe combo
 * entries carry them as item data under kNameRole. NameOf reads those bytes back, so lookups never
 * depend on converting the shown text. A list is filled when it is registered, and every later
 * load or change updates it.
 */
#include "shell/DataStores.h"

#include <QComboBox>
#include <QListView>
#include <QListWidget>
#include <QSignalBlocker>
#include <algorithm>

#include "platform/TextEdge.h"
#include "store/text.h"

namespace quillamet::shell {

namespace {

// Role under which each recipe combo entry keeps its name bytes.
constexpr int kNameRole = Qt::UserRole;

// An entry of an ingredient list: shows the name, keeps its bytes, and sorts by the
// core's list order rather than Qt's code-point order.
class NameItem final : public QListWidgetItem {
public:
    // A type of its own lets NameOf tell these items apart from plain QListWidgetItem entries.
    static constexpr int kType = QListWidgetItem::UserType + 1;

    explicit NameItem(std::string bytes)
        : QListWidgetItem(platform::FromCp1252(bytes), nullptr, kType), m_bytes(std::move(bytes)) {}

    const std::string& bytes() const { return m_bytes; }

    // QListWidget sorting calls this; the other side goes through NameOf, so an item that is not a
    // NameItem still compares by its converted text.
    bool operator<(const QListWidgetItem& other) const override {
        return ListOrderLess(m_bytes, DataStores::NameOf(&other));
    }

private:
    std::string m_bytes;
};

// Text that cannot be converted to CP1252 gives an empty string.
std::string BytesOfText(const QString& text) { return platform::ToCp1252(text).value_or(std::string()); }

}  // namespace

DataStores::DataStores(std::filesystem::path dataFolder) : m_folder(std::move(dataFolder)) {}

std::string DataStores::NameOf(const QListWidgetItem* item) {
    if (item == nullptr) {
        return {};
    }
    if (item->type() == NameItem::kType) {
        return static_cast<const NameItem*>(item)->bytes();
    }
    return BytesOfText(item->text());
}

std::string DataStores::NameOf(const QComboBox* list, int index) {
    // An entry without data under kNameRole yields a null QByteArray, and then the shown text is
    // converted instead.
    const QByteArray bytes = list->itemData(index, kNameRole).toByteArray();
    if (!bytes.isNull()) {
        return bytes.toStdString();
    }
    return BytesOfText(list->itemText(index));
}

void DataStores::addIngredientList(QListWidget* list) {
    list->setUniformItemSizes(true);
    // The list is filled before it is registered; LoadIngredients later refills it along with the
    // others.
    fillIngredientList(list, SortedIngredientNames(m_ingredients));
    m_ingredientLists.append(list);
}

void DataStores::setRecipeList(QComboBox* list) {
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    if (auto* view = qobject_cast<QListView*>(list->view())) {
        view->setUniformItemSizes(true);
    }
    m_recipeList = list;
}

void DataStores::fillIngredientList(QListWidget* list, const std::vector<std::string>& names) const {
    // Blocking stops clear() and the additions from emitting selection changes, and
    // setCurrentRow(-1) then leaves no entry chosen.
    const QSignalBlocker blocker(list);
    list->setSortingEnabled(false);
    list->clear();
    // The names come already in the list order: appending them unsorted and then
    // turning sorting on avoids a binary-search insert per name.
    for (const std::string& name : names) {
        list->addItem(new NameItem(name));
    }
    list->setSortingEnabled(true);
    list->setCurrentRow(-1);
}

StoreResult DataStores::LoadIngredients() {
    // The result is returned as it came, but the lists are always refilled from whatever the table
    // holds afterwards.
    StoreResult result = quillamet::LoadIngredients(m_ingredients, m_folder);
    const std::vector<std::string> names = SortedIngredientNames(m_ingredients);
    for (QListWidget* list : m_ingredientLists) {
        fillIngredientList(list, names);
    }
    return result;
}

StoreResult DataStores::LoadRecipes() { return quillamet::LoadRecipes(m_recipes, m_folder); }

StoreResult DataStores::BuildRecipeIndex() {
    StoreResult result = quillamet::BuildRecipeIndex(m_recipes);
    if (m_recipeList != nullptr) {
        const QSignalBlocker blocker(m_recipeList);
        m_recipeList->clear();
        const std::vector<std::string> names = SortedRecipeNames(m_recipes);
        QStringList texts;
        texts.reserve(static_cast<qsizetype>(names.size()));
        for (const std::string& name : names) {
            texts.append(platform::FromCp1252(name));
        }
        // The list was just cleared and texts follow the order of names, so row i of the combo is
        // names[i] when its bytes are set below.
        m_recipeList->addItems(texts);
        for (std::size_t i = 0; i < names.size(); ++i) {
            m_recipeList->setItemData(static_cast<int>(i), QByteArray::fromStdString(names[i]), kNameRole);
        }
        m_recipeList->setCurrentIndex(-1);
    }
    return result;
}

void DataStores::addIngredientName(const std::string& name) {
    for (QListWidget* list : m_ingredientLists) {
        const QSignalBlocker blocker(list);
        // Sorting is enabled on these lists, so addItem places the entry at its sorted position.
        list->addItem(new NameItem(name));  // sorted insert
    }
}

void DataStores::removeIngredientName(const std::string& name) {
    for (QListWidget* list : m_ingredientLists) {
        const QSignalBlocker blocker(list);
        // Once the table is empty, every list is cleared outright rather than searched.
        if (m_ingredients.records.empty()) {
            list->clear();
            continue;
        }
        for (int row = 0; row < list->count(); ++row) {
            if (NameOf(list->item(row)) == name) {
                // takeItem gives up ownership, so the item must be deleted here. Only the first
                // entry with equal bytes goes.
                delete list->takeItem(row);
                break;
            }
        }
    }
}

StoreResult DataStores::AppendIngredient(const IngredientRecord& record) {
    const std::size_t before = m_ingredients.records.size();
    StoreResult result = quillamet::AppendIngredient(m_ingredients, record, m_folder);
    // A table that grew took the record; its trimmed name is then added. A refused record leaves
    // every list as it was.
    if (m_ingredients.records.size() > before) {
        addIngredientName(m_ingredients.records.back().TrimmedName());
    }
    return result;
}

RemoveResult DataStores::RemoveIngredient(std::string_view name) {
    RemoveResult result = quillamet::RemoveIngredient(m_ingredients, name, m_folder);
    if (result.removed) {
        // List entries hold trimmed names, so the given name is trimmed before matching.
        removeIngredientName(Trimmed(name));
    }
    return result;
}

StoreResult DataStores::SaveIngredients() { return quillamet::SaveIngredients(m_ingredients, m_folder); }

StoreResult DataStores::AppendRecipe(std::string_view name, std::string_view servings,
                                     const std::vector<std::string>& lines, std::string_view directions) {
    const std::size_t before = m_recipes.RecipeIndex.size();
    StoreResult result = quillamet::AppendRecipe(m_recipes, name, servings, lines, directions, m_folder);
    if (m_recipeList != nullptr && m_recipes.RecipeIndex.size() > before) {
        const std::string added = Trimmed(m_recipes.RecipeIndex.back().Name);
        const QSignalBlocker blocker(m_recipeList);
        // Saved before the insert, because inserting shifts every entry at or after the new one
        // down by one.
        const int current = m_recipeList->currentIndex();
        // Binary search for the sorted place, as a sorted list inserts.
        int low = 0;
        int high = m_recipeList->count();
        while (low < high) {
            const int middle = (low + high) / 2;
            // Lower bound: low ends at the first entry not less than the new name, so a name equal
            // to an existing one goes before it.
            if (ListOrderLess(NameOf(m_recipeList, middle), added)) {
                low = middle + 1;
            } else {
                high = middle;
            }
        }
        m_recipeList->insertItem(low, platform::FromCp1252(added), QByteArray::fromStdString(added));
        // Adding keeps the chosen entry (and keeps "none chosen" when nothing was).
        m_recipeList->setCurrentIndex(current < 0 ? -1 : (current >= low ? current + 1 : current));
    }
    return result;
}

RecipeRemoveResult DataStores::RemoveRecipe(std::string_view name) {
    RecipeRemoveResult result = quillamet::RemoveRecipe(m_recipes, name, m_folder);
    if (result.removed && m_recipeList != nullptr) {
        const QSignalBlocker blocker(m_recipeList);
        // An empty index clears the list; otherwise only the first entry whose bytes equal the
        // trimmed name is removed.
        if (m_recipes.RecipeIndex.empty()) {
            m_recipeList->clear();
        } else {
            const std::string trimmed = Trimmed(name);
            for (int i = 0; i < m_recipeList->count(); ++i) {
                if (NameOf(m_recipeList, i) == trimmed) {
                    m_recipeList->removeItem(i);
                    break;
                }
            }
        }
    }
    return result;
}

}  // namespace quillamet::shell
