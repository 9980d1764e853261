#pragma once
// The stored-ingredient browser (given name DeleteIngFrm): the task window that lists
// the ingredient database, shows the label of the chosen ingredient, deletes it, or
// hands it to the wizard for editing.

#include <QPointF>

#include "platform/Layout.h"
#include "platform/TaskWindow.h"
#include "store/ingredients.h"

class QLineEdit;
class QListView;
class QModelIndex;

namespace quillamet::platform {
class CommandBar;
class Help;
}
namespace quillamet::data {
class DataStores;
class NameFilterModel;
}
namespace quillamet::controls {
class FactsPanel;
class LabelPlace;
}

namespace quillamet::browser {

class IngredientBrowser final : public platform::TaskWindow {
    Q_OBJECT

public:
    IngredientBrowser(data::DataStores& stores, platform::Help& help, QWidget* parent = nullptr);

    // Window load: takes its place by the shared child-window rule, empty label.
    void Load(QPointF analyserPosition);

    QListView* IngLst() const { return m_ingLst; }
    // The words that narrow the list.
    QLineEdit* IngFilterTxt() const { return m_filterTxt; }
    platform::CommandBar* ActiveBar1() const { return m_bar; }
    controls::FactsPanel* panel() const { return m_panel; }
    controls::LabelPlace* labelPlace() const { return m_label; }

    // The chosen list entry's ingredient, and its label.
    void ShowIngredient();
    // The command bar's tools, by name: "Delete" and "Edit"; other names do nothing.
    void ActiveBar1_ToolClick(const QString& toolName);

signals:
    // Edit: the chosen ingredient, for the wizard to take over.
    void editRequested(const quillamet::IngredientRecord& record);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void clearLabel();
    // The trimmed stored name of the chosen entry; empty when none is chosen.
    std::string chosenName() const;
    void deleteChosen();
    void editChosen();

    data::DataStores& m_stores;
    platform::Help& m_help;
    platform::Controls m_controls;
    QListView* m_ingLst;
    data::NameFilterModel* m_filter = nullptr;
    QLineEdit* m_filterTxt = nullptr;
    controls::FactsPanel* m_panel;
    controls::LabelPlace* m_label = nullptr;
    platform::CommandBar* m_bar;
    bool m_deleting = false;
};

}  // namespace quillamet::browser
