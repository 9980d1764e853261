#pragma once
// A sorted list of names (stored Windows-1252 bytes) that every list showing those
// names views: one model for the ingredient names, one for the recipe names, however
// many lists show them. Each view keeps its own selection.

#include <QAbstractListModel>

#include <string>
#include <string_view>
#include <vector>

namespace quillamet::data {

class NameListModel final : public QAbstractListModel {
    Q_OBJECT

public:
    // The stored bytes of a row, as a QByteArray.
    static constexpr int NameRole = Qt::UserRole;

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // Takes names already in the lists' order.
    void reset(std::vector<std::string> sortedNames);
    // Inserts at the name's sorted place; returns the row.
    int insertName(std::string name);
    // Removes the first row holding exactly this name; returns its row or -1.
    int removeName(std::string_view name);
    // The row of the old name now holds the new one: the same name keeps its row (the
    // views keep their choices, and are told the row changed); another name moves to
    // its sorted place. An empty old name only inserts the new one.
    void replaceName(std::string_view oldName, std::string newName);
    void clear();

    const std::string& nameAt(int row) const { return m_names[static_cast<std::size_t>(row)]; }
    // The row holding exactly this name (the last such row), or -1.
    int rowOf(std::string_view name) const;
    const std::vector<std::string>& names() const { return m_names; }

private:
    std::vector<std::string> m_names;
};

}  // namespace quillamet::data
