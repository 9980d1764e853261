#pragma once
// "Paste a Recipe": a recipe that exists as text (pasted, or a file: plain text,
// MealMaster, a saved web page) read into a table of its lines, each matched to a
// stored ingredient, for the cook to check before the analyser takes the ready ones.

#include <QDialog>
#include <QStringList>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "text/line_planner.h"
#include "text/recipe_text.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace quillamet::platform {
class Help;
class WorkProgress;
}
namespace quillamet::data {
class DataStores;
}

namespace quillamet::analyser {

class PasteDialog final : public QDialog {
    Q_OBJECT

public:
    // How long Read works before it shows its progress (tests make it 0).
    static inline int s_progressDelayMs = 500;

    // `bundledFoods`: the food table that comes with the program, for lines no stored
    // ingredient fits; `mayReplace` asks before the analyser's work is replaced.
    PasteDialog(data::DataStores& stores, platform::Help& help, std::filesystem::path bundledFoods,
                std::function<bool()> mayReplace, QWidget* parent = nullptr);
    ~PasteDialog() override;

    // Reads the text box into the table.
    void readText();
    // Reads a file into the text box and the table; false when it cannot be read.
    bool readFile(const QString& path);
    // The chosen line's ingredient by the search; the bundled food taken into the
    // ingredient list; the line skipped or taken again.
    void chooseIngredient(int row, const std::string& storedName);
    void takeBundledFood(int row);
    void toggleSkip(int row);
    // The cook's own quantity ("1 1/2", "½", "0.5") or measure for a line; a quantity
    // that cannot be read is told and changes nothing.
    void setQuantity(int row, const QString& text);
    void setMeasure(int row, const std::string& measure);
    // What the row's drop-down offers in a column (Measure, Ingredient), and which of
    // them the row holds now (-1 for none).
    QStringList choices(int row, int column) const;
    int currentChoice(int row, int column) const;
    // The cook chose entry `choice` of a column's drop-down, or typed `text` (Quantity).
    void applyEdit(int row, int column, const QString& text, int choice);
    // Use: what the analyser takes, when the cook agreed to replace its work.
    void use();

    // What the analyser takes: the name, servings, sub-headings, ready lines and
    // directions as they stand here.
    const TakenRecipe& result() const { return m_result; }
    const TextRecipe& recipe() const { return m_recipe; }
    // The state of a line of the table (headings have none).
    std::optional<LineState> state(int row) const;
    QTableWidget* table() const { return m_table; }
    QPlainTextEdit* textBox() const { return m_text; }
    QLineEdit* titleBox() const { return m_title; }

private:
    struct Row {
        bool heading = false;
        std::optional<std::string> stored;   // the stored ingredient chosen
        std::optional<std::size_t> bundled;  // else the bundled food suggested (its index)
        bool skipped = false;
        bool decided = true;                  // the cook's choice, or a match the matcher is sure of
        std::vector<std::string> candidates;  // else the names it may mean, best first
        std::optional<double> quantity;       // the cook's own quantity and measure
        std::string measure;                  // (Windows-1252), in place of the line's
        LinePlan plan;
    };
    void planRow(std::size_t row);
    void planAgain();
    // Each row planned again, a part at a time with `progress`: false when cancelled.
    bool planRows(platform::WorkProgress* progress);
    // Every row shown, a part at a time with `progress`: false when the cook cancelled.
    bool showRows(platform::WorkProgress* progress = nullptr);
    void showRow(int row);
    void showChangedRow(int row);
    void showSummary();
    void openFile();
    void searchForRow(int row);
    void updateButtons();
    const BundledFoods* bundledFoods();
    // The ingredients a row's drop-down offers: stored names, then the food table's
    // food, then the search.
    struct Choice {
        enum Kind { Stored, Bundled, Search } kind;
        std::string name;  // Windows-1252
    };
    std::vector<Choice> ingredientChoices(int row) const;
    std::vector<std::string> measureChoices(int row) const;

    data::DataStores& m_stores;
    platform::Help& m_help;
    std::filesystem::path m_bundledFolder;
    std::function<bool()> m_mayReplace;
    std::unique_ptr<BundledFoods> m_bundled;
    bool m_bundledRead = false;
    // The stored names, for the near kin of a sure food: made when first asked, again
    // after the ingredients change.
    mutable std::unique_ptr<IngredientMatcher> m_near;

    TextRecipe m_recipe;
    bool m_reading = false;              // a Read is under way
    bool m_planAgainAfterRead = false;   // the ingredients changed during it
    std::vector<Row> m_rows;
    std::vector<std::string> m_rowTexts;  // each row's line as written, for Read again
    TakenRecipe m_result;

    QPlainTextEdit* m_text;
    QLineEdit* m_title;
    QLabel* m_titleNote;
    QLabel* m_servings;
    QTableWidget* m_table;
    QPlainTextEdit* m_directions;
    QPushButton* m_choose;
    QPushButton* m_take;
    QPushButton* m_skip;
    QPushButton* m_use;
    QLabel* m_summary;
};

}  // namespace quillamet::analyser
