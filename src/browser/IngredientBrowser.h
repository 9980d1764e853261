#pragma once
// The stored-ingredient browser (given name DeleteIngFrm): the task window that lists
// the ingredient database, shows the label of the chosen ingredient, deletes it, or
// hands it to the wizard for editing.

#include <QPointF>

#include "platform/Layout.h"
#include "platform/TaskWindow.h"
#include "store/ingredients.h"

class QListView;
class QModelIndex;

namespace quillamet::platform {
class CommandBar;
class Help;
}
namespace quillamet::data {
class DataStores;
}
namespace quillamet::controls {
class FactsPanel;
}

namespace quillamet::browser {

class IngredientBrowser final : public platform::TaskWindow {
    Q_OBJECT

public:
    IngredientBrowser(data::DataStores& stores, platform::Help& help, QWidget* parent = nullptr);

    // Window load: takes its place by the shared child-window rule, empty label.
    void Load(QPointF analyserPosition);

    QListView* IngLst() const { return m_ingLst; }
    platform::CommandBar* ActiveBar1() const { return m_bar; }
    controls::FactsPanel* panel() const { return m_panel; }

    // The chosen list entry's ingredient, and its label.
    void ShowIngredient();
    // The command bar's tools, by name: "Delete" and "Edit"; other names do nothing.
    void ActiveBar1_ToolClick(const QString& toolName);

signals:
    // Edit: the chosen ingredient, for the wizard to take over.
    void editRequested(const quillamet::IngredientRecord& record);

private:
    // The trimmed stored name of the chosen entry; empty when none is chosen.
    std::string chosenName() const;
    void deleteChosen();
    void editChosen();

    data::DataStores& m_stores;
    platform::Help& m_help;
    platform::Controls m_controls;
    QListView* m_ingLst;
    controls::FactsPanel* m_panel;
    platform::CommandBar* m_bar;
    bool m_deleting = false;
};

}  // namespace quillamet::browser
