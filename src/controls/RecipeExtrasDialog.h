#pragma once
// Asks for what today's labels need of a recipe beyond its lines: the serving size in
// the cook's own words ("1 slice"; empty: "1 serving") and, optionally, the recipe's
// weight when cooked, which the amounts per 100 g and the grams of a serving then use.

#include <QDialog>

#include "store/side_store.h"

class QLineEdit;

namespace quillamet::controls {

class RecipeExtrasDialog final : public QDialog {
    Q_OBJECT

public:
    // The longest serving size kept.
    static constexpr int kServingSizeLength = 40;

    explicit RecipeExtrasDialog(const RecipeExtras& extras, QWidget* parent = nullptr);

    // What was entered, once accepted.
    RecipeExtras extras() const { return m_extras; }

    QLineEdit* servingSizeBox() const { return m_servingSize; }
    QLineEdit* cookedWeightBox() const { return m_cookedWeight; }

    void accept() override;

private:
    QLineEdit* m_servingSize;
    QLineEdit* m_cookedWeight;
    RecipeExtras m_extras;
};

}  // namespace quillamet::controls
