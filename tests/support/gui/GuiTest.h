#pragma once
// The bases of the window tests' classes. QTest runs every private slot of a test
// class, inherited ones too, so init() and cleanup() are the only slots here; the
// helpers are ordinary members.

#include <QListView>
#include <QObject>
#include <QStringList>
#include <QTest>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "analyser/AnalyserWindow.h"
#include "browser/IngredientBrowser.h"
#include "controls/FactsPanel.h"
#include "data/DataStores.h"
#include "platform/Help.h"
#include "shell/MainWindow.h"
#include "shell/Program.h"
#include "store/ingredients.h"
#include "support/gui/ListTexts.h"
#include "support/gui/ProgramFixture.h"
#include "support/gui/Seams.h"
#include "support/records.h"
#include "support/temp_dir.h"

namespace quillamet::testing {

// Fresh message and dialog scripts for each test, and both checked once the test's
// own tear-down has run: a box or dialog met on the way out counts too.
class GuiTest : public QObject {
    Q_OBJECT

protected:
    // What each test class builds before each test and takes down after it.
    virtual void setUp() {}
    virtual void tearDown() {}

    std::unique_ptr<MessageScript> m_messages;
    std::unique_ptr<DialogScript> m_dialogs;

private slots:
    void init() {
        RenewScripts(m_messages, m_dialogs);
        setUp();
    }
    void cleanup() {
        tearDown();
        QUILLAMET_VERIFY_SEAMS(*m_messages, *m_dialogs);
    }
};

// The whole program on a fresh data folder for each test, not started yet.
class ProgramTest : public GuiTest {
protected:
    void setUp() override { renewApp(); }
    void tearDown() override { m_app.reset(); }

    // The program of a test so far goes, and a fresh fixture (new data folder) comes.
    void renewApp() {
        m_app.reset();
        m_app = std::make_unique<ProgramFixture>();
    }

    ProgramFixture& app() const { return *m_app; }
    shell::Program& program() const { return m_app->program(); }
    const std::filesystem::path& folder() const { return m_app->folder(); }
    analyser::AnalyserWindow& analyser() const { return *program().analyser(); }
    browser::IngredientBrowser* browser() const { return program().browser(); }

    // The ingredient file the program finds at its start.
    void saveTable(std::vector<IngredientRecord> records) {
        QVERIFY(WriteIngredientFile(folder(), std::move(records)));
    }
    void startProgram() { QVERIFY(m_app->start()); }
    // Keys and focus moves need the main window active (offscreen, the test does it).
    void activateMainWindow() {
        program().mainWindow()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(program().mainWindow()));
    }
    void tool(const char* name) { m_app->tool(name); }

    // Chosen in the browser, its label shows it.
    void chooseInBrowser(const char* name) {
        QVERIFY(m_app->chooseInBrowser(name));
        QCOMPARE(browser()->panel()->text(Q("lblName")), Q(name));
    }

    QStringList analyserNames() const { return Texts(analyser().IngLst()); }
    QStringList browserNames() const { return Texts(browser()->IngLst()); }
    std::string ingFile() const { return m_app->fileBytes("Ing.dat"); }

private:
    std::unique_ptr<ProgramFixture> m_app;
};

// One window on its own, over stores of a data folder of the test's own and a help
// that finds no help file. The window goes before the stores it shows.
template <typename Window>
class WindowTest : public GuiTest {
protected:
    void setUp() override {
        m_data = std::make_unique<TempDir>();
        m_help = std::make_unique<platform::Help>(QStringList{}, Q("none.HLP"));
    }
    void tearDown() override {
        m_window.reset();
        m_stores.reset();
    }

    const std::filesystem::path& folder() const { return m_data->path(); }

    // How far the stores load from the data folder: each step takes the ones before.
    enum class Load { Ingredients, Recipes, RecipeIndex };
    void loadStores(Load upTo) {
        m_stores = std::make_unique<data::DataStores>(folder());
        QVERIFY(m_stores->LoadIngredients().ok());
        if (upTo == Load::Ingredients) return;
        QVERIFY(m_stores->LoadRecipes().ok());
        if (upTo == Load::Recipes) return;
        QVERIFY(m_stores->BuildRecipeIndex().ok());
    }

    std::unique_ptr<TempDir> m_data;
    std::unique_ptr<platform::Help> m_help;
    std::unique_ptr<data::DataStores> m_stores;
    std::unique_ptr<Window> m_window;
};

}  // namespace quillamet::testing
