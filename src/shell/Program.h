#pragma once
// One run of the program: the stores, help, the splash window and the main window
// with its four task windows (and the import window, made when first asked for),
// started in their fixed order.

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <filesystem>
#include <vector>
#include <memory>

#include "platform/Help.h"
#include "platform/UserSettings.h"
#include "data/DataStores.h"
#include "store/datafile.h"
#include "shell/SplashFrm.h"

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
namespace quillamet::importer {
class FoodImportWindow;
}

namespace quillamet::shell {

class MainWindow;

struct StartupOptions {
    std::filesystem::path dataFolder;
    int splashMilliseconds = SplashFrm::kDefaultMilliseconds;
    QStringList helpFolders = platform::DefaultHelpFolders();
    // Where the food table that comes with Quillamet is looked for; none given: the
    // usual places for the program's folder.
    std::vector<std::filesystem::path> foodFolders;
    QString helpFileName = platform::HelpFileNameSetting();
    // The file the settings are kept in (main() gives the user's); with none they
    // are the defaults and last for this run only.
    QString settingsFile;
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

    data::DataStores& stores() { return m_stores; }
    platform::Help& help() { return m_help; }
    SplashFrm* splash() const { return m_splash.get(); }
    MainWindow* mainWindow() const { return m_main.get(); }
    analyser::AnalyserWindow* analyser() const { return m_analyser; }
    viewer::RecipeViewer* viewer() const { return m_viewer; }
    wizard::IngredientWizard* wizard() const { return m_wizard; }
    browser::IngredientBrowser* browser() const { return m_browser; }
    // The import window once File, Import Foods has opened it.
    importer::FoodImportWindow* importer() const { return m_importer; }

signals:
    // The main window and the analyser are shown.
    void started();
    // The main window has closed: the program ends.
    void finished();

private:
    // What reading the data files found: damage read around (notices) and files that
    // could not be read or made (failures, each with its kind).
    struct StartupReport {
        std::vector<std::string> notices;
        std::vector<StoreResult> failures;
        void collect(const StoreResult& result);
    };
    StartupReport loadMainWindowContents();
    // The food table that comes with Quillamet with its starter list, found where the
    // help file is found; empty when there is none.
    std::filesystem::path bundledFoods() const;
    // With an empty ingredient list, the starter set is offered in one step.
    void offerStarterSet();
    // Connects the windows that act on each other.
    void wireWindows();
    // File, Settings…: the dialog; on OK the calories choice applies to every label at
    // once and both choices are kept for the next start.
    void openSettings();

    StartupOptions m_options;
    FolderLock m_lock;
    platform::UserSettings m_settings;
    data::DataStores m_stores;
    platform::Help m_help;
    std::unique_ptr<SplashFrm> m_splash;
    std::unique_ptr<MainWindow> m_main;
    analyser::AnalyserWindow* m_analyser = nullptr;
    viewer::RecipeViewer* m_viewer = nullptr;
    wizard::IngredientWizard* m_wizard = nullptr;
    browser::IngredientBrowser* m_browser = nullptr;
    importer::FoodImportWindow* m_importer = nullptr;
};

}  // namespace quillamet::shell
