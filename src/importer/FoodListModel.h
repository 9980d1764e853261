#pragma once
// The foods of a read table as a list with check boxes: the rows are the foods the
// search shows, the checks belong to the foods and stay when the search changes.

#include <QAbstractListModel>

#include <string>
#include <vector>

namespace quillamet::importer {

class FoodListModel final : public QAbstractListModel {
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // A new table: the names (Windows-1252) of its foods, nothing checked or shown.
    void setFoods(std::vector<std::string> names);
    // The foods shown, by their index in the table.
    void show(std::vector<std::size_t> foods);
    const std::vector<std::size_t>& shown() const { return m_shown; }

    void setChecked(std::size_t food, bool checked);
    // Checks or clears every shown food.
    void checkShown(bool checked);
    void clearChecks();
    // The checked foods in table order.
    std::vector<std::size_t> checkedFoods() const;

signals:
    void checksChanged();

private:
    std::vector<std::string> m_names;
    std::vector<char> m_checked;
    std::vector<std::size_t> m_shown;
};

}  // namespace quillamet::importer
