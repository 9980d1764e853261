#pragma once
// The stored-recipe viewer: the task window that shows the saved recipes.

#include <QPointF>

#include "platform/TaskWindow.h"
#include "store/result.h"

class QComboBox;
class QLabel;

namespace quillamet::platform {
class Help;
}
namespace quillamet::shell {
class DataStores;
}

namespace quillamet::viewer {

class ViewFrm final : public platform::TaskWindow {
    Q_OBJECT

public:
    static constexpr double kFrameWidthTwips = 10515;
    static constexpr double kFrameHeightTwips = 7575;

    ViewFrm(shell::DataStores& stores, platform::Help& help, QWidget* parent = nullptr);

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
    shell::DataStores& m_stores;
    platform::Help& m_help;
    QLabel* m_heading;
    QComboBox* m_recipeLst;
};

}  // namespace quillamet::viewer
