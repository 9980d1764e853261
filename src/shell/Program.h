#pragma once
// One run of the program: the stores, help, the splash window and the main window
// with its four task windows, started in their fixed order.

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <filesystem>
#include <memory>

#include "platform/Help.h"
#include "shell/DataStores.h"
#include "shell/SplashFrm.h"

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

class InterfaceFrm;

struct StartupOptions {
    std::filesystem::path dataFolder;
    int splashMilliseconds = SplashFrm::kDefaultMilliseconds;
    QStringList helpFolders = platform::DefaultHelpFolders();
    QString helpFileName = platform::HelpFileNameSetting();
};

class Program final : public QObject {
    Q_OBJECT

public:
    explicit Program(StartupOptions options);
    ~Program() override;

    // Shows the splash window; when its time is up the main window loads and shows.
    void start();
    // Hides and closes the splash window, loads the main window, shows it and the
    // analyser, then tells the user once about damaged data files.
    void loadMainWindow();

    DataStores& stores() { return m_stores; }
    platform::Help& help() { return m_help; }
    SplashFrm* splash() const { return m_splash.get(); }
    InterfaceFrm* mainWindow() const { return m_main.get(); }
    analyser::CalcFrm* analyser() const { return m_analyser; }
    viewer::ViewFrm* viewer() const { return m_viewer; }
    wizard::frmIngrediant* wizard() const { return m_wizard; }
    browser::DeleteIngFrm* browser() const { return m_browser; }

signals:
    // The main window and the analyser are shown.
    void started();
    // The main window has closed: the program ends.
    void finished();

private:
    std::vector<std::string> loadMainWindowContents();

    StartupOptions m_options;
    DataStores m_stores;
    platform::Help m_help;
    std::unique_ptr<SplashFrm> m_splash;
    std::unique_ptr<InterfaceFrm> m_main;
    analyser::CalcFrm* m_analyser = nullptr;
    viewer::ViewFrm* m_viewer = nullptr;
    wizard::frmIngrediant* m_wizard = nullptr;
    browser::DeleteIngFrm* m_browser = nullptr;
};

}  // namespace quillamet::shell
