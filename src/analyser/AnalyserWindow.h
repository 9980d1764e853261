#pragma once
// The recipe analyser (given name CalcFrm): the task window in which a recipe is
// composed, its label per serving follows every line, and the recipe is saved.

#include <QElapsedTimer>
#include <QList>
#include <QPointF>
#include <QString>

#include <filesystem>
#include <optional>
#include <string>

#include "recipe/recipe_draft.h"
#include "text/line_planner.h"
#include "recipe/stored_recipe.h"
#include "platform/Help.h"
#include "platform/Layout.h"
#include "platform/TaskWindow.h"
#include "store/ingredients.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class QTimer;

namespace quillamet::platform {
class CommandBar;
class Help;
class WorkProgress;
}  // namespace quillamet::platform
namespace quillamet::controls {
class FactsPanel;
class LabelPlace;
class QuantityEntry;
}  // namespace quillamet::controls
namespace quillamet::data {
class DataStores;
struct StoreChange;
class NameFilterModel;
}  // namespace quillamet::data

namespace quillamet::analyser {

class DropDownBox;

// The saved indicator's two texts.
inline constexpr const char* kChangesSaved = "Changes Saved";
inline constexpr const char* kChangesNotSaved = "Changes not Saved";

class AnalyserWindow final : public platform::TaskWindow {
    Q_OBJECT

public:
    // The window as designed is wider than its frame; a screen narrower than this gets
    // the screen-resolution tip.
    static constexpr double kDesignedWidthTwips = 10755;
    static constexpr int kHelpContext = platform::topic::kAnalyser;

    AnalyserWindow(data::DataStores& stores, platform::Help& help, QWidget* parent = nullptr);

    // Opening the window: the screen-resolution tip when the screen is too narrow, then
    // the window takes its frame's size, centres itself horizontally and sits at half
    // the free height less the main command bar's height; the frame's caption row is
    // moved out of sight; every control goes to its starting state.
    void Load(double commandBarHeightTwips);

    // The label panel's place in the window (twips), for the wizard to sit beside.
    QPointF panelPositionTwips() const;

    // The operations of the window, by their given names.
    void ResetAnalyser();
    // How long Use works before it shows its progress (tests make it 0).
    static inline int s_progressDelayMs = 500;
    // The serving size and weight when cooked of the recipe in progress, asked for.
    void EditServingSize();
    controls::LabelPlace* labelPlace() const { return m_label; }
    void ChooseIngredient();
    void AddRecipeLine();
    void RemoveRecipeLine(int position);
    void AddSubHeading(const std::string& heading);
    void OkCmd_Click();
    void SaveRecipe();
    void CalcBar_ToolClick(const QString& toolName);
    void ShowSavedState();
    // The line dialog for a picked line.
    void R_IngLst_Click(int position);
    // The closed ingredient box opened: the full list shows.
    void IngLst2_DropDown();
    // Start Over: asks first when the recipe in progress is not saved.
    void startOver();
    // Opens the search dialog; a name chosen there becomes the choice 10 ms later.
    void openSearch();
    // "Paste a Recipe": a recipe given as text; Use puts it in place of the recipe in
    // progress, its ready lines added as Add adds them.
    void openPaste();
    void useTextRecipe(const TakenRecipe& recipe);
    // The food table that comes with the program, for pasted lines no stored
    // ingredient fits.
    void setBundledFoods(std::filesystem::path folder) { m_bundledFoods = std::move(folder); }

    // The viewer's Edit: the analyser starts over and takes the stored recipe, its
    // lines, servings, figures and directions over, ending as "Changes Saved".
    void openStoredRecipe(const RecipeForEditing& recipe);
    // A name found by the search: selected in the full list, chosen when PassTmr fires.
    void chooseSearchResult(const std::string& name);

    // Lines, a name or directions that were not saved since the last save or Start
    // Over.
    bool hasUnsavedWork() const { return m_draft.HasUnsavedWork(); }
    bool RecipeSaved() const { return m_draft.Saved(); }

    // The question asked before unsaved work is thrown away.
    static QString DiscardQuestion();

    const RecipeDraft& draft() const { return m_draft; }
    const RecipeLines& lines() const { return m_draft.lines(); }

    QListView* IngLst() const { return m_ingLst; }
    QLineEdit* IngFilterTxt() const { return m_ingFilterTxt; }
    controls::FactsPanel* panel() const { return m_panel; }
    controls::QuantityEntry* quantityEntry() const { return m_quantity; }
    platform::CommandBar* CalcBar() const { return m_calcBar; }
    QScrollBar* ServingsVs() const { return m_servingsVs; }

signals:
    // A stored recipe was replaced through the name conflict dialog: the viewer's list
    // lost it, and its first entry is chosen.
    void storedRecipeReplaced();

private:
    void buildCalcBar();
    void wireControls();
    void wireKeyboard();
    void NameTxt_Change();
    void DirectionsTxt_Change();
    void ServingsVs_Change();
    void FlashTmr_Timer();
    void PassTmr_Timer();
    void startReminder();
    void stopReminder();
    // The label worked out again from the lines and today's ingredients; without an
    // ingredient line the values read 0.
    void showLabel();
    // Today's label of the recipe in progress, when the settings choose one.
    void showCurrentLabel();
    // OK's and a line change's confirmation of servings the spinner moved to.
    void applyServings();
    // The ingredients changed in the store: the label and the measures offered for
    // the chosen ingredient follow.
    void ingredientsChanged(const data::StoreChange& change);
    // The record's measures in MeasureLst, the one named `keep` chosen when offered,
    // else the ingredient's own first measure.
    void offerMeasures(const IngredientRecord& record, const QString& keep);
    // The open list closes (a choice, Escape, Start Over) and shows every name again.
    void closeIngredientList();
    // The closed box's typing: the words in sight, the list narrowed under them.
    void startTyping(const QString& text);
    // Keys typed on the servings spinner: the position whose text they spell.
    void typeServings(const QString& text);
    void eraseTypedServings();
    void filterIngredients(const QString& text);
    // The words given up (Escape, or the focus gone elsewhere): the list closes and
    // the ingredient chosen before them is chosen again.
    void cancelTyping();
    void chooseFirstShown();
    void setServingsPosition(int position);
    int servingsPosition() const;
    void clearIngredientChoice();
    // The stored bytes of the name chosen (selected) in the full list.
    std::optional<std::string> chosenIngredient() const;
    // The name conflict dialog of a save; false when the cook cancelled the save.
    bool askNameConflict(const std::string& storedName, SaveAnswers& answers);
    // The controls show what the draft holds: name, servings, lines, directions, the
    // saved indicator.
    // With progress, the lists are filled a part at a time: thousands of lines at once
    // would hold the window.
    void showDraft(platform::WorkProgress* progress = nullptr);
    void showName();
    void showServings();
    void showLines(platform::WorkProgress* progress = nullptr);

    data::DataStores& m_stores;
    platform::Help& m_help;
    platform::Controls m_controls;
    platform::CommandBar* m_calcBar = nullptr;
    controls::FactsPanel* m_panel = nullptr;
    controls::LabelPlace* m_label = nullptr;
    controls::QuantityEntry* m_quantity = nullptr;
    QLineEdit* m_nameTxt;
    QScrollBar* m_servingsVs = nullptr;
    QLabel* m_servingsLbl;
    QPushButton* m_okCmd;
    QLabel* m_flashImg;
    QLabel* m_lblPress;
    DropDownBox* m_ingLst2 = nullptr;
    QListView* m_ingLst;
    data::NameFilterModel* m_ingFilter = nullptr;
    QLineEdit* m_ingFilterTxt = nullptr;
    int m_choiceBeforeTyping = -1;  // its row in the name list, or -1
    QComboBox* m_measureLst;
    QLabel* m_quantityLabel;
    QWidget* m_quantityFrame;
    QPushButton* m_addCmd;
    QLabel* m_statusImg;
    QLabel* m_statusLbl;
    QLineEdit* m_lineText = nullptr;  // the edit line over R_IngLst
    QListWidget* m_rIngLst = nullptr;
    QComboBox* m_invisLst;
    QPlainTextEdit* m_directionsTxt;
    QTimer* m_passTmr;
    QTimer* m_flashTmr;
    QString m_servingsTyped;         // what the cook has typed on the servings spinner
    QElapsedTimer m_servingsClock;   // since the last such key: a pause starts anew

    RecipeDraft m_draft;
    std::filesystem::path m_bundledFoods;
    // The food's own units offered after the standard measures, in the list's order.
    std::vector<OwnUnit> m_ownUnits;
};

}  // namespace quillamet::analyser
