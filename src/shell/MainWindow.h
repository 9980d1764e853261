#pragma once
// The main window (given name InterfaceFrm): a multiple-document frame with a dark green client area holding the
// four task windows, and the command bar TopBar that brings one of them forward (its
// File band also opens the import window, which stands apart from the four).

#include <QMainWindow>

class QMdiArea;

namespace quillamet::platform {
class CommandBar;
class Help;
}  // namespace quillamet::platform
namespace quillamet::analyser {
class AnalyserWindow;
}
namespace quillamet::viewer {
class RecipeViewer;
}
namespace quillamet::wizard {
class IngredientWizard;
}
namespace quillamet::browser {
class IngredientBrowser;
}

namespace quillamet::shell {

class MainWindow final : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(platform::Help& help, QWidget* parent = nullptr);

    platform::CommandBar* TopBar() const { return m_topBar; }
    QMdiArea* mdiArea() const { return m_mdi; }

    void setTaskWindows(analyser::AnalyserWindow* analyser, viewer::RecipeViewer* viewer, wizard::IngredientWizard* wizard,
                        browser::IngredientBrowser* browser);

    bool ViewerShownOnce() const { return m_viewerShownOnce; }

    // The command table: acts on a tool's name, compared exactly.
    void TopBar_ToolClick(const QString& toolName);

    // Which work in progress an action would throw away.
    enum class Unsaved { Recipe = 1, Ingredient = 2, Any = 3 };
    // Asks before work in progress (a recipe not saved in the analyser, an ingredient
    // not stored in the wizard) is thrown away, in one box; true when there is none
    // or the user agrees.
    bool mayDiscardUnsavedWork(Unsaved which = Unsaved::Any);

signals:
    // The main window has closed; the program ends.
    void unloaded();
    // File, Import Foods: the shell opens the import window.
    void importFoodsRequested();
    // File, Settings…: the shell opens the settings dialog.
    void settingsRequested();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildTopBar();

    platform::Help& m_help;
    platform::CommandBar* m_topBar;
    QMdiArea* m_mdi;
    analyser::AnalyserWindow* m_analyser = nullptr;
    viewer::RecipeViewer* m_viewer = nullptr;
    wizard::IngredientWizard* m_wizard = nullptr;
    browser::IngredientBrowser* m_browser = nullptr;
    bool m_viewerShownOnce = false;
    bool m_unloaded = false;
};

}  // namespace quillamet::shell
