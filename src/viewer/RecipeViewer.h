#pragma once
// The stored-recipe viewer (given name ViewFrm): the task window that shows the
// saved recipes, one at a time, with their recomputed labels, and deletes, prints
// or hands them to the analyser for editing.

#include <QPointF>

#include <optional>
#include <string>

#include "recipe/recipe_page.h"
#include "recipe/stored_recipe.h"
#include "platform/Help.h"
#include "platform/Layout.h"
#include "platform/TaskWindow.h"
#include "store/result.h"

class QComboBox;
class QLabel;
class QListView;
class QPlainTextEdit;
class QPrinter;
class QStringListModel;

namespace quillamet::platform {
class CommandBar;
class Help;
}  // namespace quillamet::platform
namespace quillamet::controls {
class FactsPanel;
class LabelPlace;
}
namespace quillamet::data {
class DataStores;
}

namespace quillamet::viewer {

class RecipeViewer final : public platform::TaskWindow {
    Q_OBJECT

public:
    // The help topic F1 opens.
    static constexpr int kHelpContext = platform::topic::kStoredRecipes;

    RecipeViewer(data::DataStores& stores, platform::Help& help, QWidget* parent = nullptr);

    // Window load: builds the recipe index, which lists the names in RecipeLst, and
    // takes its place by the shared child-window rule. Returns what the index found.
    StoreResult Load(QPointF analyserPosition);

    // Chooses the first recipe of the list, when there is one, and shows it: also when
    // it was already the chosen entry (the list then raises no change of its own).
    void selectFirstRecipe();

    // Shows the recipe of that entry of RecipeLst: its lines, directions and label,
    // recomputed from today's ingredients.
    void ShowRecipe(int index);

    // The command bar's tools by name, ignoring case: "Delete", "Edit", "Print".
    void ViewBar_ToolClick(const QString& toolName);
    void Delete();
    void Edit();
    void Print();
    // Draws the shown recipe on the printer as one document, without any dialog.
    // False when the printer did not take it.
    bool PrintRecipe(QPrinter& printer) const;

    // The recipe shown now, if any.
    bool hasShownRecipe() const { return m_view.has_value(); }
    const StoredRecipeView* shownRecipe() const { return m_view ? &*m_view : nullptr; }
    // The printed page of the shown recipe.
    RecipePage page() const;

    // The name a PDF of the recipe is proposed under: the name with the characters
    // a file name cannot hold replaced, and ".pdf".
    static QString PdfFileName(const QString& recipeName);

    QComboBox* RecipeLst() const { return m_recipeLst; }
    QListView* R_IngLst() const { return m_lines; }
    QPlainTextEdit* DirectionsTxt() const { return m_directions; }
    controls::FactsPanel* panel() const { return m_panel; }
    // Today's label in the classic panel's place, when the settings choose it.
    controls::LabelPlace* labelPlace() const { return m_label; }
    // The serving size and weight when cooked of the shown recipe, asked for.
    void EditServingSize();
    platform::CommandBar* ViewBar() const { return m_bar; }

signals:
    // An entry of RecipeLst was chosen, by the user or by code: the view shows it.
    void recipeChosen(int index);
    // Edit: the shown recipe goes to the analyser. The shell asks about unsaved work
    // there first and shows the analyser.
    void editRequested(const quillamet::RecipeForEditing& recipe);

private:
    void keepChoiceThroughModelChanges();
    // Shows the recipe of that entry; `tell` shows the boxes about a missing
    // ingredient or damage.
    void showRecipe(int index, bool tell);
    // The shown recipe shown again from the stores as they are now.
    void showAgain();
    void makeViewBar();
    void makeShortcuts();
    void clearView();
    void showFirstOrNothing();
    void showPanel(const PanelTexts& panel);
    void setDirectionsFont(bool failed);
    // The chosen entry's name as RecipeLst shows it; empty when none is chosen.
    QString chosenName() const;
    bool refuseWithoutRecipe(const char* message);
    // True when the page went to the printer (or file); a failure is told.
    bool printTo(QPrinter& printer, const QString& failure);

    data::DataStores& m_stores;
    platform::Help& m_help;
    platform::Controls m_controls;
    QComboBox* m_recipeLst;
    QListView* m_lines;
    QStringListModel* m_lineTexts;
    QPlainTextEdit* m_directions;
    controls::FactsPanel* m_panel;
    controls::LabelPlace* m_label = nullptr;
    std::optional<CurrentLabelPage> m_currentPage;
    platform::CommandBar* m_bar = nullptr;
    bool m_namesChanging = false;
    bool m_hadChoice = false;

    // The shown recipe: its name as stored, and its recomputation.
    std::string m_shownName;
    std::optional<StoredRecipeView> m_view;
};

}  // namespace quillamet::viewer
