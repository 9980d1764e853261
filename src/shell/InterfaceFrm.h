#pragma once
// The main window: a multiple-document frame with a dark green client area holding the
// four task windows, and the command bar TopBar that brings one of them forward.

#include <QMainWindow>

class QMdiArea;

namespace quillamet::platform {
class CommandBar;
class Help;
}  // namespace quillamet::platform
namespace quillamet::analyser {
class CalcFrm;
}
namespace quillamet::viewer {
class ViewFrm;
}
namespace quillamet::wizard {
class frmIngrediant;
}
namespace quillamet::browser {
class DeleteIngFrm;
}

namespace quillamet::shell {

class InterfaceFrm final : public QMainWindow {
    Q_OBJECT

public:
    explicit InterfaceFrm(platform::Help& help, QWidget* parent = nullptr);

    platform::CommandBar* TopBar() const { return m_topBar; }
    QMdiArea* mdiArea() const { return m_mdi; }

    void setTaskWindows(analyser::CalcFrm* analyser, viewer::ViewFrm* viewer, wizard::frmIngrediant* wizard,
                        browser::DeleteIngFrm* browser);

    bool ViewerShownOnce() const { return m_viewerShownOnce; }

    // The command table: acts on a tool's name, compared exactly.
    void TopBar_ToolClick(const QString& toolName);

signals:
    // The main window has closed; the program ends.
    void unloaded();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildTopBar();

    platform::Help& m_help;
    platform::CommandBar* m_topBar;
    QMdiArea* m_mdi;
    analyser::CalcFrm* m_analyser = nullptr;
    viewer::ViewFrm* m_viewer = nullptr;
    wizard::frmIngrediant* m_wizard = nullptr;
    browser::DeleteIngFrm* m_browser = nullptr;
    bool m_viewerShownOnce = false;
    bool m_unloaded = false;
};

}  // namespace quillamet::shell
