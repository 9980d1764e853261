#pragma once
// The foods of a read table as a list with check boxes: the rows are the foods the
// search shows, the checks belong to the foods and stay when the search changes. A
// food can carry a note shown after its name (the figures the table leaves empty, or
// why it cannot be imported), and can be held back from checking all shown foods.

#include <QAbstractListModel>

#include <string>
#include <vector>

namespace quillamet::importer {

// One food of the list.
struct FoodRow {
    std::string name;       // Windows-1252
    std::string note;       // Windows-1252, shown in brackets after the name; empty for none
    bool heldBack = false;  // left out when all shown foods are checked, unless asked for
};

class FoodListModel final : public QAbstractListModel {
    Q_OBJECT

public:
    // The name alone, without its note.
    static constexpr int NameRole = Qt::UserRole;

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // A new table: its foods, nothing checked or shown.
    void setFoods(std::vector<FoodRow> foods);
    // The foods shown, by their index in the table.
    void show(std::vector<std::size_t> foods);
    const std::vector<std::size_t>& shown() const { return m_shown; }

    void setChecked(std::size_t food, bool checked);
    // Checks or clears every shown food; checking passes over the foods held back
    // unless they are included.
    void checkShown(bool checked, bool includeHeldBack = true);
    void clearChecks();
    // The checked foods in table order.
    std::vector<std::size_t> checkedFoods() const;

signals:
    void checksChanged();

private:
    std::vector<FoodRow> m_foods;
    std::vector<char> m_checked;
    std::vector<std::size_t> m_shown;
};

}  // namespace quillamet::importer
