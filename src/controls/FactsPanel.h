#pragma once
// The Nutrition Facts label shared by the analyser, the viewer, the browser and the
// wizard, and the "Additional Information:" block that three of them show below it.
// Every figure comes from the nutrition core, and so does every place and font: the
// panel makes the rows of the core's label table (nutrition/label_layout.h) that its
// variant shows, and draws the table's rules.

#include <QHash>
#include <QPointer>
#include <QLabel>
#include <QString>
#include <QWidget>

#include <array>
#include <optional>

#include "nutrition/facts.h"
#include "nutrition/totals.h"
#include "store/ingredients.h"

namespace quillamet::controls {

class AdditionalInfoBlock;

class FactsPanel final : public QWidget {
    Q_OBJECT

public:
    enum class Variant { Analyser, Viewer, Browser, Wizard };

    // Panel size in twips.
    static constexpr int kWidthTwips = static_cast<int>(kLabelWidthTwips);
    static constexpr int kHeightTwips = static_cast<int>(kLabelHeightTwips);

    explicit FactsPanel(Variant variant, QWidget* parent = nullptr);
    ~FactsPanel() override;

    Variant variant() const { return m_variant; }

    // The block below the panel (analyser, viewer, browser); nothing for the wizard.
    // It is a sibling of the panel, placed by the owner at the panel's left edge.
    AdditionalInfoBlock* additionalBlock() const { return m_additional; }

    // Every value text, the name line, the serving lines and the additional lines
    // empty; the shown totals zero.
    void ClearFacts();
    // The sixteen value texts of the totals. Name and serving lines are untouched.
    void ShowFacts(const NutrientTotals& totals);
    // The browser's label of one ingredient: name, serving lines, values, and the
    // additional lines (all empty when its calories are not above 0).
    void IngredientFacts(const IngredientRecord& record, CaloriesMode calories = CaloriesMode::Derived);
    // Computes the additional lines from the texts shown now, with the calories note
    // of the mode the values were worked out in. When the calories text holds no
    // number above 0, what happens depends on the window: the analyser shows the
    // zero-share lines once the recipe has no lines and the calories text holds a
    // number; the viewer leaves them; the browser empties them. Returns whether the
    // lines were computed.
    bool UpdateAdditionalInfo(bool recipeHasLines = true, CaloriesMode calories = CaloriesMode::Derived);

    const NutrientTotals& totals() const { return m_totals; }

    // The labels by their names: lblName, lbl1M, lbl2M, lblCals ... lblPP.
    QLabel* label(const QString& name) const;
    QString text(const QString& name) const;
    void setText(const QString& name, const QString& text);

    // The percent suffix the variant writes after a percentage ("%", or " %" in the
    // wizard for fat, cholesterol, sodium and carbohydrate).
    static QString PercentSuffix(Variant variant, const QString& percentLabel);

    // Everything the panel and its block show, as the core holds it (Windows-1252).
    PanelTexts texts() const;
    // Shows texts the core made: the serving line, the sixteen values, the name line
    // where the variant has one, and the block's lines.
    void showTexts(const PanelTexts& texts);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setFacts(const FactsTexts& facts);

    Variant m_variant;
    NutrientTotals m_totals;
    QHash<QString, QLabel*> m_labels;
    QPointer<AdditionalInfoBlock> m_additional;
};

// "Additional Information:" and its three lines (fat, carbohydrate, protein), named
// Label24, Label23 and Label21, and under them the calories note (CaloriesNote),
// empty unless the label counts entered calories.
class AdditionalInfoBlock final : public QWidget {
    Q_OBJECT

public:
    // The calories note stands a pixel under the protein line and ends where the task
    // windows' frames end (7575 twips); the block's height runs from the heading's top
    // to the note's bottom, in twips.
    static constexpr int kNoteTopTwips = 7140 + 225 + 15 - static_cast<int>(kAdditionalTopTwips);
    static constexpr int kNoteHeightTwips = 195;
    static constexpr int kHeightTwips = kNoteTopTwips + kNoteHeightTwips;
    static constexpr int kWidthTwips = 2430;

    explicit AdditionalInfoBlock(QWidget* parent = nullptr);

    void setLines(const AdditionalInfo& info);
    void clear();
    AdditionalInfo lines() const;

    QLabel* fatLine() const { return m_lines[0]; }
    QLabel* carbohydrateLine() const { return m_lines[1]; }
    QLabel* proteinLine() const { return m_lines[2]; }
    QLabel* caloriesNote() const { return m_note; }

private:
    std::array<QLabel*, 3> m_lines{};
    QLabel* m_note = nullptr;
};

}  // namespace quillamet::controls
