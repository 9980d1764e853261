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

    // Chooses the first recipe of the list, when there is one. Choosing an entry from
    // code raises the list's currentIndexChanged, which is how the viewer hears of it
    // and shows the recipe, as when the user chooses it.
    void selectFirstRecipe();

    QComboBox* RecipeLst() const { return m_recipeLst; }

private:
    shell::DataStores& m_stores;
    platform::Help& m_help;
    QLabel* m_heading;
    QComboBox* m_recipeLst;
};

}  // namespace quillamet::viewer
