#include "shell/Program.h"

#include <QCoreApplication>
#include <QStringList>

#include "analyser/AnalyserWindow.h"
#include "importer/FoodImportWindow.h"
#include "browser/IngredientBrowser.h"
#include "platform/BusyPointer.h"
#include "platform/CommandBar.h"
#include "platform/Dialogs.h"
#include "platform/Fonts.h"
#include "platform/Keyboard.h"
#include "platform/MessageBox.h"
#include "platform/StoreMessages.h"
#include "foods/starter_foods.h"
#include "platform/Twips.h"
#include "shell/MainWindow.h"
#include "shell/SettingsDialog.h"
#include "viewer/RecipeViewer.h"
#include "wizard/IngredientWizard.h"

namespace quillamet::shell {

void Program::StartupReport::collect(const StoreResult& result) {
    notices.insert(notices.end(), result.notices.begin(), result.notices.end());
    if (!result) failures.push_back(result);
}

Program::Program(StartupOptions options)
    : m_options(std::move(options)),
      m_settings(m_options.settingsFile),
      m_stores(m_options.dataFolder),
      m_help(m_options.helpFolders, m_options.helpFileName) {
    platform::SetUpApplicationFonts();
    platform::FocusRing::install();
    m_stores.setCaloriesMode(m_settings.caloriesMode());
    m_stores.setLabelKind(m_settings.labelKind());
}

Program::~Program() {
    m_help.CloseHelp();
    m_main.reset();  // the task windows go with it
}

void Program::start() {
    m_splash = std::make_unique<SplashFrm>(m_options.splashMilliseconds);
    connect(m_splash.get(), &SplashFrm::timeUp, this, &Program::loadMainWindow);
    m_splash->Load();
}

void Program::loadMainWindow() {
    if (m_main) {
        return;
    }
    if (m_splash) {
        m_splash->hide();
        m_splash->close();  // closing brings the normal pointer back
    }
    // One program per data folder: a second one would write its older copies over
    // the first one's saves.
    m_lock = FolderLock(m_options.dataFolder);
    if (m_lock.state() == FolderLock::State::InUse) {
        platform::ShowMessage(nullptr,
                              QStringLiteral("Quillamet is already open on the data folder \"%1\".")
                                      .arg(QString::fromStdString(m_options.dataFolder.string())) +
                                  QStringLiteral("\n\nThis copy closes now, so that the two cannot overwrite each "
                                                 "other's changes. Use the Quillamet that is already open."),
                              QStringLiteral("Data Folder in Use"), platform::MsgIcon::Exclamation);
        emit finished();
        return;
    }
    if (m_lock.state() == FolderLock::State::Unavailable) {
        platform::ShowMessage(nullptr,
                              QStringLiteral("Quillamet could not lock the data folder \"%1\" (%2).")
                                      .arg(QString::fromStdString(m_options.dataFolder.string()),
                                           QString::fromStdString(m_lock.reason())) +
                                  QStringLiteral("\n\nIt opens all the same, but nothing stops a second Quillamet "
                                                 "started on this folder from writing over this one's changes: "
                                                 "keep to one at a time."),
                              QStringLiteral("Data Folder Not Locked"), platform::MsgIcon::Exclamation);
    }
    const StartupReport report = loadMainWindowContents();
    m_main->show();
    m_analyser->showWindow();
    emit started();

    // What the data files held is told once, when the user can see the program: each
    // failure in the box of its kind, damage read around in one box.
    for (const StoreResult& failure : report.failures) {
        platform::ShowStoreFailure(m_main.get(), QString(), failure);
    }
    if (!report.notices.empty()) {
        QStringList lines;
        for (const std::string& notice : report.notices) {
            lines.append(QString::fromStdString(notice));
        }
        platform::ShowMessage(m_main.get(), lines.join(QStringLiteral("\n\n")), QStringLiteral("Damaged Data File"),
                              platform::MsgIcon::Exclamation);
    }
    if (m_settings.unreadable()) {
        platform::ShowMessage(m_main.get(),
                              QStringLiteral("Your settings in \"%1\" could not be read, so Quillamet starts with its "
                                             "defaults. The file is written anew when you next change a setting.")
                                  .arg(m_settings.file()),
                              QStringLiteral("Settings Not Read"), platform::MsgIcon::Exclamation);
    }
    offerStarterSet();
}

std::filesystem::path Program::bundledFoods() const {
    if (!m_options.foodFolders.empty()) return usda::FindBundledFoods(m_options.foodFolders);
    return usda::FindBundledFoods(
        usda::BundledFoodsFolders(QCoreApplication::applicationDirPath().toStdString()));
}

void Program::offerStarterSet() {
    // Only a list that was read and holds nothing: a file that could not be read is
    // not an empty list.
    const IngredientTable& stored = m_stores.ingredients();
    if (!stored.records.empty() || !stored.readFailure.empty()) return;
    // Offered only where the table comes with its list of starter foods.
    const std::filesystem::path folder = bundledFoods();
    std::error_code ec;
    if (folder.empty() || !std::filesystem::is_regular_file(folder / std::string(usda::kStarterListName), ec)) return;
    const platform::MsgAnswer answer = platform::ShowMessage(
        m_main.get(),
        QStringLiteral("Your ingredient list is empty. Recipes are made from the ingredients in it.") +
            QStringLiteral("\n\nAdd a starter set of common foods now? Flours, sugars, fats and oils, milk and "
                           "cheese, eggs, fruit, vegetables, meats and spices, with their household measures, from "
                           "the USDA food table that comes with Quillamet.") +
            QStringLiteral("\n\nYou can add other foods at any time with File, Import Foods, or enter your own with "
                           "New Ingredient."),
        QStringLiteral("Welcome to Quillamet"), platform::MsgIcon::Question, platform::MsgButtons::YesNo);
    if (answer != platform::MsgAnswer::Yes) return;

    platform::BusyPointer busy;
    usda::FoodTable table;
    StoreResult result = usda::ReadFoodFolder(folder, table);
    const FileContent list = ReadWholeFile(folder / std::string(usda::kStarterListName));
    if (result && !list.ok) result = StoreResult::Failure(ErrorKind::ReadFailed, list.error);
    usda::ImportPlan plan;
    if (result) {
        const std::vector<std::size_t> starter = usda::StarterFoods(table, usda::ReadStarterList(list.bytes));
        result = platform::WriteAskingOnChange(
            m_main.get(), m_stores.changedFileChoices(data::DataFile::Ingredients), [&] {
                data::ImportOutcome outcome = m_stores.ImportFoods(table, starter, usda::ClashRule::Skip);
                plan = std::move(outcome.plan);
                return outcome.result;
            });
    }
    busy.release();
    if (!result) {
        platform::ShowStoreFailure(m_main.get(), QStringLiteral("The starter set was not added."), result);
        return;
    }
    platform::ShowMessage(m_main.get(),
                          QStringLiteral("%1 common foods were added to your ingredient list. Choose them in the "
                                         "recipe analyser's ingredient list, or look them over in Stored "
                                         "Ingredients.")
                              .arg(plan.added.size()),
                          QStringLiteral("Starter Set Added"), platform::MsgIcon::Information);
}

void Program::openSettings() {
    SettingsDialog dialog(m_settings.caloriesMode(), m_settings.windowSizePercent(), m_settings.labelKind(),
                          m_main.get());
    if (platform::ExecDialog(dialog) != QDialog::Accepted) return;
    const bool kept = m_settings.store(dialog.caloriesMode(), dialog.windowSizePercent(), dialog.labelKind());
    m_stores.setCaloriesMode(dialog.caloriesMode());
    m_stores.setLabelKind(dialog.labelKind());
    if (!kept) {
        platform::ShowMessage(m_main.get(),
                              QStringLiteral("Your settings could not be written to \"%1\", so the next start "
                                             "will not have them. They apply until Quillamet closes.")
                                  .arg(m_settings.file()),
                              QStringLiteral("Settings Not Kept"), platform::MsgIcon::Exclamation);
    }
}

void Program::wireWindows() {
    connect(m_main.get(), &MainWindow::settingsRequested, this, &Program::openSettings);
    // File, Import Foods: one import window, made when first asked for.
    connect(m_main.get(), &MainWindow::importFoodsRequested, this, [this] {
        if (m_importer == nullptr) {
            // The user's own food folders first, then the table that comes with Quillamet,
            // found where the help file is found.
            QStringList folders = importer::UsualFoodFolders();
            if (const std::filesystem::path bundled = bundledFoods(); !bundled.empty()) {
                folders.append(QString::fromStdString(bundled.string()));
            }
            m_importer = new importer::FoodImportWindow(m_stores, m_help, folders, m_main.get());
        }
        m_importer->Load();
        m_importer->show();
        m_importer->raise();
        m_importer->activateWindow();
    });
    // A recipe replaced through the analyser's name conflict left the viewer's list:
    // the viewer shows its first recipe.
    connect(m_analyser, &analyser::AnalyserWindow::storedRecipeReplaced, m_viewer,
            [this] { m_viewer->selectFirstRecipe(); });
    // The browser's Edit: once unsaved entries in the wizard may go (asked first), the
    // wizard comes forward and takes the ingredient over.
    connect(m_browser, &browser::IngredientBrowser::editRequested, this, [this](const IngredientRecord& record) {
        if (!m_main->mayDiscardUnsavedWork(MainWindow::Unsaved::Ingredient)) return;
        m_main->TopBar_ToolClick(QStringLiteral("AddIngredient"));
        m_wizard->editIngredient(record);
    });
    // The viewer's Edit: once unsaved work in the analyser may go (asked first), the
    // analyser comes forward and takes the stored recipe over.
    connect(m_viewer, &viewer::RecipeViewer::editRequested, this, [this](const RecipeForEditing& recipe) {
        if (!m_main->mayDiscardUnsavedWork(MainWindow::Unsaved::Recipe)) return;
        m_main->TopBar_ToolClick(QStringLiteral("NewRecipe"));
        m_analyser->openStoredRecipe(recipe);
    });
}

Program::StartupReport Program::loadMainWindowContents() {
    StartupReport report;
    m_main = std::make_unique<MainWindow>(m_help);
    connect(m_main.get(), &MainWindow::unloaded, this, &Program::finished);
    MainWindow& main = *m_main;

    platform::BusyPointer busy;
    m_help.SetUpHelp(&main);

    // Maximised, and given the whole screen from its top-left corner as well.
    const QSizeF screen = platform::ScreenSizeTwips();
    main.setGeometry(0, 0, platform::TwipsToPixels(screen.width()), platform::TwipsToPixels(screen.height()));
    main.setWindowState(main.windowState() | Qt::WindowMaximized);

    // The wizard is made first but places itself from the analyser, so the analyser
    // loads (with its screen-resolution tip) before the wizard's Load.
    m_wizard = new wizard::IngredientWizard(m_stores, m_help);
    m_analyser = new analyser::AnalyserWindow(m_stores, m_help);
    m_analyser->attachTo(main.mdiArea());
    m_analyser->Load(main.TopBar()->heightTwips());
    m_analyser->setBundledFoods(bundledFoods());
    m_stores.setBundledFoodsFolder(bundledFoods());
    m_wizard->attachTo(main.mdiArea());
    m_wizard->Load(m_analyser->positionTwips(), m_analyser->panelPositionTwips());

    m_browser = new browser::IngredientBrowser(m_stores, m_help);
    m_browser->attachTo(main.mdiArea());
    m_browser->Load(m_analyser->positionTwips());
    report.collect(m_stores.LoadIngredients());

    report.collect(m_stores.LoadRecipes());

    m_viewer = new viewer::RecipeViewer(m_stores, m_help);
    m_viewer->attachTo(main.mdiArea());
    report.collect(m_viewer->Load(m_analyser->positionTwips()));

    main.setTaskWindows(m_analyser, m_viewer, m_wizard, m_browser);
    wireWindows();
    main.setWindowTitle(QStringLiteral(" Quillamet version 2.0"));
    return report;
}

}  // namespace quillamet::shell
