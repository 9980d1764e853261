#pragma once
// Small readers shared by the window tests.

#include <QComboBox>
#include <QListWidget>
#include <QStringList>

#include <string>

#include "store/ingredients.h"

namespace quillamet::testing {

inline QString Q(const char* text) { return QString::fromUtf8(text); }

// The shown texts of a list, top to bottom.
inline QStringList Texts(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out.append(list->item(i)->text());
    return out;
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
