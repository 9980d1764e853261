#pragma once
// The recipe analyser (given name CalcFrm): the task window in which a recipe is
// composed.

#include <QPointF>

#include "platform/Layout.h"
#include "platform/TaskWindow.h"

class QLabel;
class QListView;

namespace quillamet::platform {
class Help;
}
namespace quillamet::data {
class DataStores;
}

namespace quillamet::analyser {

class AnalyserWindow final : public platform::TaskWindow {
    Q_OBJECT

public:
    // The window as designed is wider than its frame; a screen narrower than this gets
    // the screen-resolution tip.
    static constexpr double kDesignedWidthTwips = 10755;

    AnalyserWindow(data::DataStores& stores, platform::Help& help, QWidget* parent = nullptr);

    // Opening the window: the screen-resolution tip when the screen is too narrow, then
    // the window takes its frame's size, centres itself horizontally and sits at half
    // the free height less the main command bar's height; the frame's caption row is
    // moved out of sight.
    void Load(double commandBarHeightTwips);

    // The full ingredient list, hidden until the ingredient box is opened.
    QListView* IngLst() const { return m_ingLst; }

private:
    data::DataStores& m_stores;
    platform::Help& m_help;
    platform::Controls m_controls;
    QListView* m_ingLst;
};

}  // namespace quillamet::analyser
