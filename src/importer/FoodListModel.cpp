/*
 * Shows a table's foods as a checkable list in which each row stands for a food index. m_shown
 * maps row to food, while m_foods and m_checked run in table order, one char per food. setFoods
 * replaces everything and shows nothing; show changes only which foods appear, so checks stay on
 * foods the search hides. Each check change emits dataChanged for the rows shown and then
 * checksChanged.
 */
#include "importer/FoodListModel.h"

#include "platform/TextEdge.h"

namespace quillamet::importer {

int FoodListModel::rowCount(const QModelIndex& parent) const {
    // A flat list: only the invisible root has children.
    return parent.isValid() ? 0 : static_cast<int>(m_shown.size());
}

QVariant FoodListModel::data(const QModelIndex& index, int role) const {
    // Rows past the shown count give no data, which guards the m_shown lookup below.
    if (!index.isValid() || index.row() >= rowCount()) return {};
    // The row's position maps through m_shown to the food's index in the table.
    const std::size_t food = m_shown[static_cast<std::size_t>(index.row())];
    const FoodRow& row = m_foods[food];
    switch (role) {
        case Qt::DisplayRole:
            // With a note, the row reads like "Salt, table   [missing: ...]".
            if (row.note.empty()) return platform::FromCp1252(row.name);
            return platform::FromCp1252(row.name) + QStringLiteral("   [") + platform::FromCp1252(row.note) +
                   QLatin1Char(']');
        case NameRole: return platform::FromCp1252(row.name);
        case Qt::ToolTipRole: return row.note.empty() ? QVariant() : QVariant(platform::FromCp1252(row.note));
        case Qt::CheckStateRole: return m_checked[food] ? Qt::Checked : Qt::Unchecked;
        default: return {};
    }
}

bool FoodListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::CheckStateRole || !index.isValid() || index.row() >= rowCount()) return false;
    // A check set from the view lands on the food, not the row, so it still holds after the search
    // changes.
    setChecked(m_shown[static_cast<std::size_t>(index.row())], value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags FoodListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
}

void FoodListModel::setFoods(std::vector<FoodRow> foods) {
    beginResetModel();
    m_foods = std::move(foods);
    // The new table starts with every food unchecked and none shown; checksChanged below lets
    // listeners see the zero count.
    m_checked.assign(m_foods.size(), 0);
    m_shown.clear();
    endResetModel();
    emit checksChanged();
}

void FoodListModel::show(std::vector<std::size_t> foods) {
    beginResetModel();
    // A full reset, because the new rows need not relate to the old ones; checks are not touched.
    m_shown = std::move(foods);
    endResetModel();
}

void FoodListModel::setChecked(std::size_t food, bool checked) {
    // An index out of range, or a state that does not change, returns with no signal at all.
    if (food >= m_checked.size() || static_cast<bool>(m_checked[food]) == checked) return;
    m_checked[food] = checked ? 1 : 0;
    // Every shown row holding this food is repainted.
    for (std::size_t row = 0; row < m_shown.size(); ++row) {
        if (m_shown[row] != food) continue;
        const QModelIndex at = index(static_cast<int>(row));
        emit dataChanged(at, at, {Qt::CheckStateRole});
    }
    emit checksChanged();
}

void FoodListModel::checkShown(bool checked, bool includeHeldBack) {
    for (const std::size_t food : m_shown) {
        // Holding back applies only to checking, so clearing all shown foods also clears the
        // held-back ones.
        if (checked && m_foods[food].heldBack && !includeHeldBack) continue;
        m_checked[food] = checked ? 1 : 0;
    }
    // One signal over all rows instead of one per food; with no rows shown only checksChanged
    // fires.
    if (!m_shown.empty()) emit dataChanged(index(0), index(rowCount() - 1), {Qt::CheckStateRole});
    emit checksChanged();
}

void FoodListModel::clearChecks() {
    m_checked.assign(m_foods.size(), 0);
    if (!m_shown.empty()) emit dataChanged(index(0), index(rowCount() - 1), {Qt::CheckStateRole});
    emit checksChanged();
}

// Walks m_checked from index 0, so the result is ascending and holds no duplicates.
std::vector<std::size_t> FoodListModel::checkedFoods() const {
    std::vector<std::size_t> foods;
    for (std::size_t i = 0; i < m_checked.size(); ++i) {
        if (m_checked[i]) foods.push_back(i);
    }
    return foods;
}

}  // namespace quillamet::importer
