#pragma once
// The new-ingredient wizard: the task window that enters an ingredient step by step.

#include "platform/TaskWindow.h"

class QLabel;

namespace quillamet::platform {
class Help;
}
namespace quillamet::shell {
class DataStores;
}
namespace quillamet::analyser {
class CalcFrm;
}

namespace quillamet::wizard {

class frmIngrediant final : public platform::TaskWindow {
    Q_OBJECT

public:
    static constexpr double kFrameWidthTwips = 10515;
    static constexpr double kFrameHeightTwips = 7575;

    frmIngrediant(shell::DataStores& stores, platform::Help& help, QWidget* parent = nullptr);

    // Window load: takes the analyser window's position by the shared child-window
    // rule, so the analyser is loaded first.
    void Load(const analyser::CalcFrm& analyser);

private:
    shell::DataStores& m_stores;
    platform::Help& m_help;
    QLabel* m_title;
};

}  // namespace quillamet::wizard
