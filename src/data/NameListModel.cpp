/*
 * Keeps the names in ListOrderLess order behind a flat Qt list model, so only the invisible root
 * has rows. Display and edit roles give each name's bytes through FromCp1252, and NameRole gives
 * the bytes untouched. insertName, removeName and replaceName find their places by binary search
 * and wrap each change in the matching begin/end notices, so attached views adjust rows and keep
 * their selections. reset swaps in a whole list and relies on the caller having sorted it.
 */
#include "data/NameListModel.h"

#include <algorithm>

#include "platform/TextEdge.h"
#include "store/text.h"

namespace quillamet::data {

int NameListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_names.size());
}

QVariant NameListModel::data(const QModelIndex& index, int role) const {
    // Rows out of range give an empty QVariant instead of reaching nameAt, which indexes the
    // vector unchecked.
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount()) return {};
    const std::string& name = nameAt(index.row());
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return platform::FromCp1252(name);
        case NameRole:
            return QByteArray::fromStdString(name);
        default:
            return {};
    }
}

void NameListModel::reset(std::vector<std::string> sortedNames) {
    beginResetModel();
    m_names = std::move(sortedNames);
    endResetModel();
}

void NameListModel::clear() { reset({}); }

int NameListModel::insertName(std::string name) {
    // After any equal names, as a sorted list inserts.
    const auto at = std::upper_bound(m_names.begin(), m_names.end(), name,
                                     [](const std::string& a, const std::string& b) { return ListOrderLess(a, b); });
    const int row = static_cast<int>(at - m_names.begin());
    // The notices must bracket the vector insert; the row is computed first because the insert
    // moves the iterator's place.
    beginInsertRows(QModelIndex(), row, row);
    m_names.insert(at, std::move(name));
    endInsertRows();
    return row;
}

int NameListModel::rowOf(std::string_view name) const {
    // Equal names sit together in the order; search the run the name would sort into.
    const std::string key(name);
    auto low = std::lower_bound(m_names.begin(), m_names.end(), key,
                                [](const std::string& a, const std::string& b) { return ListOrderLess(a, b); });
    int found = -1;
    // The loop stops at the first name that orders after the key, and inside that run only a
    // byte-exact match counts; found is overwritten each time, so with two exact copies in the run
    // the later row is returned.
    for (auto it = low; it != m_names.end() && !ListOrderLess(key, *it); ++it) {
        if (*it == name) found = static_cast<int>(it - m_names.begin());
    }
    return found;
}

int NameListModel::removeName(std::string_view name) {
    const std::string key(name);
    auto low = std::lower_bound(m_names.begin(), m_names.end(), key,
                                [](const std::string& a, const std::string& b) { return ListOrderLess(a, b); });
    // Unlike rowOf, this returns at the first exact match in the run.
    for (auto it = low; it != m_names.end() && !ListOrderLess(key, *it); ++it) {
        if (*it == name) {
            const int row = static_cast<int>(it - m_names.begin());
            beginRemoveRows(QModelIndex(), row, row);
            m_names.erase(it);
            endRemoveRows();
            return row;
        }
    }
    return -1;
}

void NameListModel::replaceName(std::string_view oldName, std::string newName) {
    // An unchanged name only signals dataChanged, so its row and the views' selections stay put;
    // if it is not found, the code falls through to a plain insert.
    if (!oldName.empty() && oldName == newName) {
        const int row = rowOf(oldName);
        if (row >= 0) {
            emit dataChanged(index(row), index(row));
            return;
        }
    }
    // The old row is removed before the insert, so the new name's sorted place is found in the
    // list without it.
    if (!oldName.empty()) removeName(oldName);
    insertName(std::move(newName));
}

}  // namespace quillamet::data
