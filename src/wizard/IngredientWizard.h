#pragma once
// The new-ingredient wizard (given name frmIngrediant): the task window that enters
// an ingredient step by step, with the label growing beside the steps, and stores it
// after the calorie check. It also takes a stored ingredient back for editing.

#include <QPointF>

#include <array>
#include <map>
#include <optional>

#include "nutrition/ingredient_wizard.h"
#include "platform/Layout.h"
#include "platform/TaskWindow.h"
#include "store/ingredients.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QCheckBox;
class QPushButton;
class QRadioButton;

namespace quillamet::platform {
class Help;
}
namespace quillamet::data {
class DataStores;
}
namespace quillamet::controls {
class FactsPanel;
class QuantityEntry;
}

namespace quillamet::wizard {

class IngredientWizard final : public platform::TaskWindow {
    Q_OBJECT

public:
    IngredientWizard(data::DataStores& stores, platform::Help& help, QWidget* parent = nullptr);

    // Window load: takes the analyser window's position by the shared child-window
    // rule and puts the label where the analyser has its own (its position in the
    // analyser's window), so the label does not jump between the two windows.
    void Load(QPointF analyserPosition, QPointF analyserPanelPosition);

    // Whether the wizard holds entries that are not stored: anything typed or chosen
    // since it was last emptied, stored, or filled from a stored ingredient.
    bool hasUnsavedWork() const { return m_unsaved; }

    // Fills the wizard from a stored ingredient (the browser's Edit), control by
    // control through each control's own handling, and ends in edit mode: every step
    // done, "Finish" enabled, the first step shown. The shell shows the window.
    void editIngredient(const IngredientRecord& record);

    // The operations of the buttons, by their given names.
    void ResetWizard();
    void Next();
    void Back();
    void Finish();
    void startOver();
    void helpClicked();
    // The page after the eleven steps: the cook's own household weights.
    void showWeightsPage();
    // And the one of today's labels' figures.
    void showMoreFiguresPage();

    int currentStep() const { return m_step; }
    bool stepDone(int step) const { return m_done[static_cast<std::size_t>(step)]; }
    const IngredientRecord& workingRecord() const { return m_record; }
    // The step panel in front.
    int shownPanel() const { return m_shownPanel; }
    controls::FactsPanel* panel() const { return m_panel; }
    controls::QuantityEntry* firstQuantity() const { return m_first; }
    controls::QuantityEntry* secondQuantity() const { return m_second; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    template <typename T>
    T* control(const char* name) const;
    // A text box by the name the step table gives it (the name, the unit, a figure).
    QLineEdit* box(std::string_view name) const;

    void wire();
    void markUnsaved();
    void say(const WizardMessage& message);

    // Handlers of the controls.
    void firstMeasureClicked(int index);
    void uniqueNameChanged();
    void secondMeasureClicked(int index);
    void numberChanged(QLineEdit* changed);
    void quantityChanged();
    void pictureClicked();

    // Steps.
    WizardEntries entries() const;
    bool commitStep(int step);
    // Shows a failed step's message with its effects; false when the step did not fail.
    bool failStep(int step, const StepOutcome& outcome);
    void applyOutcome(int step, const StepOutcome& outcome);
    void refreshStep(int step);
    void showPanel(int step);
    void showStepLabel();
    void focusOn(std::string_view name);
    void completeEdit();
    // Stores the working record, replacing the stored ingredient of that name when
    // asked; false (after saying why) when nothing was stored.
    bool store(const std::string& name, bool replace);
    int chosenOption(const std::array<QRadioButton*, kMeasureOptionCount>& options) const;
    void chooseNoOption(const std::array<QRadioButton*, kMeasureOptionCount>& options);
    bool secondIsNone() const;

    data::DataStores& m_stores;
    platform::Help& m_help;
    platform::Controls m_controls;
    controls::FactsPanel* m_panel;
    controls::QuantityEntry* m_first;
    controls::QuantityEntry* m_second;
    std::array<QFrame*, kWizardStepCount> m_panels{};
    std::array<QLabel*, kWizardStepCount> m_instructions{};
    std::array<QRadioButton*, kMeasureOptionCount> m_optUnits{};
    std::array<QRadioButton*, kMeasureOptionCount> m_opt2ndM{};
    std::array<QRadioButton*, 2> m_optFatCals{};
    QLineEdit* m_txtName;
    QLineEdit* m_txtUnique;
    QFrame* m_picUnique;
    QLineEdit* m_txtProtein;
    QLabel* m_lblStep;
    QPushButton* m_cmdBack;
    QPushButton* m_cmdNext;
    QPushButton* m_cmdFinish;
    QPushButton* m_cmdStartOver;
    QPushButton* m_cmdHelp;
    QPushButton* m_cmdWeights;
    QFrame* m_fraWeights;
    QPlainTextEdit* m_txtWeights;
    bool m_onWeights = false;  // on a page after the steps
    QString m_editedWeights;  // the page as an edit filled it
    QPushButton* m_cmdMoreFigures;
    QFrame* m_fraMoreFigures;
    QCheckBox* m_chkAddedSugar;
    std::vector<QLineEdit*> m_figureBoxes;  // in MoreFigureFields' order
    std::vector<std::string> m_editedFigures;
    bool m_editedAddedSugar = false;
    void showExtraPage(QFrame* page, std::string_view title);
    std::vector<std::string> figureTexts() const;

    int m_step = 0;
    int m_shownPanel = 0;
    bool m_forward = false;
    std::array<bool, kWizardStepCount + 1> m_done{};
    IngredientRecord m_record;
    bool m_editPending = false;
    bool m_unsaved = false;
    // The stored record an edit started from, and the entries it filled in: Finish
    // with those entries unchanged stores that record as it was, byte for byte.
    std::optional<IngredientRecord> m_edited;
    std::map<std::string, QLineEdit*, std::less<>> m_boxes;  // by name: txtName, txtUnique and the figures
    WizardEntries m_editedEntries;
    // Set while the wizard empties its own controls (reset), which is no entry of the
    // user's.
    bool m_filling = false;
};

}  // namespace quillamet::wizard
