#pragma once
// The stored-ingredient browser (given name DeleteIngFrm): the task window that lists
// the ingredient database.

#include <QPointF>

#include "platform/Layout.h"
#include "platform/TaskWindow.h"

class QListView;

namespace quillamet::platform {
class Help;
}
namespace quillamet::data {
class DataStores;
}

namespace quillamet::browser {

class IngredientBrowser final : public platform::TaskWindow {
    Q_OBJECT

public:
    IngredientBrowser(data::DataStores& stores, platform::Help& help, QWidget* parent = nullptr);

    // Window load: takes its place by the shared child-window rule.
    void Load(QPointF analyserPosition);

    QListView* IngLst() const { return m_ingLst; }

private:
    data::DataStores& m_stores;
    platform::Help& m_help;
    platform::Controls m_controls;
    QListView* m_ingLst;
};

}  // namespace quillamet::browser
