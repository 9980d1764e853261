#pragma once
// Small readers shared by the window tests.

#include <QComboBox>
#include <QAbstractItemView>
#include <QAbstractItemModel>
#include <QStringList>

#include <string>

#include "store/ingredients.h"

namespace quillamet::testing {

inline QString Q(const char* text) { return QString::fromUtf8(text); }

// The shown texts of a list, top to bottom.
inline QStringList Texts(const QAbstractItemModel* model) {
    QStringList out;
    for (int i = 0; i < model->rowCount(); ++i) out.append(model->index(i, 0).data().toString());
    return out;
}

inline QStringList Texts(const QAbstractItemView* list) { return Texts(list->model()); }

// The row chosen in a list: its selection, not its current row (Qt makes a row
// current on focus without choosing it); -1 when nothing is chosen.
inline int ChosenRow(const QAbstractItemView* list) {
    const QModelIndexList rows = list->selectionModel() ? list->selectionModel()->selectedRows() : QModelIndexList();
    return rows.isEmpty() ? -1 : rows.first().row();
}

inline QStringList Texts(const QComboBox* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out.append(list->itemText(i));
    return out;
}

// An ingredient of 100 calories per cup, for tests that only need its name.
inline IngredientRecord Ingredient(std::string name) {
    IngredientRecord r;
    r.Name = std::move(name);
    r.Quantity1 = 1;
    r.Measure1 = "cup";
    r.Calories = 100;
    return r;
}

}  // namespace quillamet::testing
