#pragma once
// The stored-ingredient browser: the task window that lists the ingredient database.

#include <QPointF>

#include "platform/TaskWindow.h"

class QLabel;
class QListWidget;

namespace quillamet::platform {
class Help;
}
namespace quillamet::shell {
class DataStores;
}

namespace quillamet::browser {

class DeleteIngFrm final : public platform::TaskWindow {
    Q_OBJECT

public:
    static constexpr double kFrameWidthTwips = 10515;
    static constexpr double kFrameHeightTwips = 7575;

    DeleteIngFrm(shell::DataStores& stores, platform::Help& help, QWidget* parent = nullptr);

    // Window load: takes its place by the shared child-window rule.
    void Load(QPointF analyserPosition);

    QListWidget* IngLst() const { return m_ingLst; }

private:
    shell::DataStores& m_stores;
    platform::Help& m_help;
    QLabel* m_heading;
    QListWidget* m_ingLst;
};

}  // namespace quillamet::browser
