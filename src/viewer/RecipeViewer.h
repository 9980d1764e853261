#pragma once
// The stored-recipe viewer (given name ViewFrm): the task window that shows the
// saved recipes.

#include <QPointF>

#include "platform/Layout.h"
#include "platform/TaskWindow.h"
#include "store/result.h"

class QComboBox;

namespace quillamet::platform {
class Help;
}
namespace quillamet::data {
class DataStores;
}

namespace quillamet::viewer {

class RecipeViewer final : public platform::TaskWindow {
    Q_OBJECT

public:
    RecipeViewer(data::DataStores& stores, platform::Help& help, QWidget* parent = nullptr);

    // Window load: builds the recipe index, which lists the names in RecipeLst, and
    // takes its place by the shared child-window rule. Returns what the index found.
    StoreResult Load(QPointF analyserPosition);

    // Chooses the first recipe of the list, when there is one, and shows it: also when
    // it was already the chosen entry (the list then raises no change of its own).
    void selectFirstRecipe();

    QComboBox* RecipeLst() const { return m_recipeLst; }

signals:
    // An entry of RecipeLst was chosen, by the user or by code: the view shows it.
    void recipeChosen(int index);

private:
    void keepChoiceThroughModelChanges();

    data::DataStores& m_stores;
    platform::Help& m_help;
    platform::Controls m_controls;
    QComboBox* m_recipeLst;
    bool m_namesChanging = false;
    bool m_hadChoice = false;
};

}  // namespace quillamet::viewer
