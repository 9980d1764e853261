#pragma once
// The new-ingredient wizard (given name frmIngrediant): the task window that enters
// an ingredient step by step.

#include <QPointF>

#include "platform/Layout.h"
#include "platform/TaskWindow.h"

namespace quillamet::platform {
class Help;
}
namespace quillamet::data {
class DataStores;
}

namespace quillamet::wizard {

class IngredientWizard final : public platform::TaskWindow {
    Q_OBJECT

public:
    IngredientWizard(data::DataStores& stores, platform::Help& help, QWidget* parent = nullptr);

    // Window load: takes the analyser window's position by the shared child-window
    // rule; the analyser's panel position (in its window) places the wizard's panel.
    void Load(QPointF analyserPosition, QPointF analyserPanelPosition);

private:
    data::DataStores& m_stores;
    platform::Help& m_help;
    platform::Controls m_controls;
    QPointF m_analyserPanelPosition;
};

}  // namespace quillamet::wizard
