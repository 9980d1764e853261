// The program as it starts and runs: start-up order and its results, the main
// window's command bar and command table, the screen-resolution tip, help and exit.
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QLineEdit>
#include <QListView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#include <QToolButton>

#include "analyser/AnalyserWindow.h"
#include "browser/IngredientBrowser.h"
#include "platform/CommandBar.h"
#include "platform/Help.h"
#include "platform/Twips.h"
#include "importer/FoodImportWindow.h"
#include "shell/MainWindow.h"
#include "shell/Program.h"
#include "store/ingredients.h"
#include "store/datafile.h"
#include "store/recipes.h"
#include "support/gui/GuiTest.h"
#include "support/gui/HelpFile.h"
#include "support/gui/ListTexts.h"
#include "support/records.h"
#include "viewer/RecipeViewer.h"
#include "wizard/IngredientWizard.h"

using namespace quillamet;
using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgIcon;
using testing::Ingredient;
using testing::Q;
using testing::Texts;
using testing::ChosenRow;

namespace {

// Makes one ingredient record per name, in the order given, and writes them all as the folder's
// ingredient file. A failed write is recorded by QVERIFY, which returns only from this helper, so
// the calling test runs on but is already marked failed.
void WriteIngredients(const std::filesystem::path& folder, std::vector<std::string> names) {
    std::vector<IngredientRecord> records;
    for (auto& name : names) records.push_back(Ingredient(std::move(name)));
    QVERIFY(testing::WriteIngredientFile(folder, std::move(records)));
}

// Appends each name as a recipe of servings "4", no ingredients and the method "Mix." through one
// store into the folder. Names go in as given, and the viewer's list sorts them, as the start-up
// test with Soup, apple pie and Bread shows.
void WriteRecipes(const std::filesystem::path& folder, const std::vector<std::string>& names) {
    RecipeStore store;
    for (const auto& name : names) QVERIFY(AppendRecipe(store, name, "4", {}, "Mix.", folder).ok());
}

// Writes the bytes exactly as given, with no record encoding, so a test can lay down a file the
// program must treat as damaged.
void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    QFile out(QString::fromStdString(file.string()));
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// Help text with topic 340 for Contents and 320 for Analyser. Opening Contents must land on 340,
// and asking for 320 afterwards must move the same help window there.
const char* const kHelp = "@topic 340 Contents\n<p>Contents</p>\n@topic 320 Analyser\n<p>Analyser</p>\n";

}  // namespace

// Each test runs against the fixture's data folder. app() starts and stops the shared program and
// program() reaches it. m_messages takes the boxes a test expects, each with the answer to give
// and an optional check run while the box is up.
class ShellTest : public testing::ProgramTest {
    Q_OBJECT

    // A screen of the test's own over the fixture's.
    std::unique_ptr<platform::ScopedScreenSize> m_screen;

    // The program goes first, and the test's screen before the fixture's.
    void tearDown() override {
        app().stop();
        // Resetting a null pointer does nothing, so tests that never called useScreen tear down
        // the same way.
        m_screen.reset();
        ProgramTest::tearDown();
    }

    // The fixture's main window. A program a test starts by hand is read through its own
    // mainWindow(), which stays null until the splash time is up.
    shell::MainWindow* main() { return program().mainWindow(); }

    void useScreen(double width, double height) {
        // The old screen is dropped before the new one is made, so at most one screen of the
        // test's own sits over the fixture's at a time.
        m_screen.reset();
        m_screen = std::make_unique<platform::ScopedScreenSize>(QSizeF(width, height));
    }

    // Starts the program on the data folder, its help file holding two topics.
    void startWithHelp() {
        // A failed start leaves this helper before the help text is set.
        QVERIFY(app().start());
        QVERIFY(testing::UseHelpText(program(), kHelp));
    }

    // The options of a program a test of start-up itself starts by hand: the data
    // folder and the splash time given, the rest as the program's main() leaves it.
    shell::StartupOptions ownOptions(int splashMilliseconds) const {
        // Default-built options stand for what main() would pass. The folder is the fixture's, so
        // files land where the test checks. A long splash keeps the splash up for inspection,
        // while zero lets the program go on at once.
        shell::StartupOptions options;
        options.dataFolder = folder();
        options.splashMilliseconds = splashMilliseconds;
        return options;
    }

    // Which of the four task windows are shown, by name.
    static QStringList ShownWindows(const shell::Program& program) {
        // Checks the windows in the fixed order analyser, viewer, wizard, browser, so the list's
        // order never depends on which was shown last; an empty list means none is shown.
        QStringList shown;
        const platform::TaskWindow* windows[] = {program.analyser(), program.viewer(), program.wizard(),
                                                 program.browser()};
        for (const auto* w : windows) {
            if (w->isWindowShown()) shown.append(w->objectName());
        }
        return shown;
    }
    // The same check on the fixture's program.
    QStringList shownWindows() { return ShownWindows(program()); }

    // Triggers the tool's action directly rather than pressing its button, so the test needs no
    // mouse event.
    void click(const char* tool) { main()->TopBar()->tool(Q(tool))->trigger(); }

private slots:
    void startupInAnEmptyFolderCreatesTheFilesAndShowsTheAnalyser() {
        // Sixty seconds of splash keeps the splash up for the whole check, and the test loads the
        // main window itself instead of waiting.
        shell::Program started(ownOptions(60000));
        started.start();
        shell::SplashFrm* splash = started.splash();
        QVERIFY(splash->isVisible());
        QVERIFY(splash->windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(splash->cursor().shape(), Qt::WaitCursor);
        // At 15 twips a pixel, 6540 / 15 = 436 and 4380 / 15 = 292.
        QCOMPARE(splash->size(), QSize(436, 292));  // 6540 x 4380 twips
        // Centred on the fixture's 800 x 600 screen: ((800 - 436) / 2, (600 - 292) / 2) = (182,
        // 154).
        QCOMPARE(splash->pos(), QPoint((800 - 436) / 2, (600 - 292) / 2));
        QVERIFY(started.mainWindow() == nullptr);  // nothing loads before the splash time is up

        started.loadMainWindow();  // what the splash timer does
        QVERIFY(!splash->isVisible());
        QVERIFY(started.mainWindow()->isVisible());
        // The empty folder gains both data files, each created at zero bytes; the file names are
        // checked with their exact case.
        QVERIFY(QFile::exists(QString::fromStdString((folder() / "Ing.dat").string())));
        QVERIFY(QFile::exists(QString::fromStdString((folder() / "Recipe.Dat").string())));
        QCOMPARE(std::filesystem::file_size(folder() / "Ing.dat"), std::uintmax_t(0));
        QCOMPARE(std::filesystem::file_size(folder() / "Recipe.Dat"), std::uintmax_t(0));

        QCOMPARE(started.mainWindow()->windowTitle(), Q(" Quillamet version 2.0"));
        QCOMPARE(started.mainWindow()->objectName(), Q("InterfaceFrm"));
        QVERIFY(started.mainWindow()->windowState().testFlag(Qt::WindowMaximized));
        // The area behind the task windows is painted RGB (0, 128, 0).
        QCOMPARE(started.mainWindow()->mdiArea()->background().color(), QColor(0, 128, 0));
        QCOMPARE(ShownWindows(started), QStringList{Q("CalcFrm")});
        // The analyser is shown, yet its ingredient list is hidden and holds no rows, as the
        // folder has no ingredients.
        QVERIFY(!started.analyser()->IngLst()->isVisible());
        QCOMPARE(started.analyser()->IngLst()->model()->rowCount(), 0);
        QCOMPARE(started.viewer()->RecipeLst()->count(), 0);
        // No Recipes command has run yet, so the flag that governs the first recipe choice is
        // still unset.
        QVERIFY(!started.mainWindow()->ViewerShownOnce());
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);  // the busy pointer is gone
    }

    void taskWindowsTakeTheirPlaces() {
        startWithHelp();
        // Command bar height in twips, by which every task window's top is raised.
        const double bar = main()->TopBar()->heightTwips();
        auto* analyser = program().analyser();
        // Centred across the screen, half the free height less the command bar.
        QCOMPARE(analyser->positionTwips(), QPointF((12000 - 10515) / 2.0, (9000 - 7575) / 2.0 - bar));
        // Centring used 7575 twips of height, but the window is 7485 tall, 90 twips less; the
        // frame's lift of 6 pixels checked below is that 90 twips at 15 a pixel.
        QCOMPARE(analyser->sizeTwips(), QSizeF(10515, 7485));
        // The same rectangle, left 742.5 and top 712.5 less the bar, turned into pixels by
        // TwipsRect.
        QCOMPARE(analyser->subWindow()->geometry(), platform::TwipsRect(742.5, 712.5 - bar, 10515, 7485));
        QCOMPARE(analyser->frame()->pos(), QPoint(0, -6));
        // The other three windows share the analyser's position and height, are 10 twips narrower
        // and have no frame of their own.
        const platform::TaskWindow* others[] = {program().viewer(), program().wizard(), program().browser()};
        for (const auto* w : others) {
            QCOMPARE(w->positionTwips(), analyser->positionTwips());
            QCOMPARE(w->sizeTwips(), QSizeF(10505, 7485));
            QCOMPARE(w->frame()->pos(), QPoint(0, -6));  // (-5, -90) twips
            QVERIFY(w->subWindow()->windowFlags().testFlag(Qt::FramelessWindowHint));
        }
        // The main window sits at the screen's top-left corner.
        QCOMPARE(main()->frameGeometry().topLeft(), QPoint(0, 0));
    }

    void startupFillsTheListsInTheListsOrder() {
        // The name is split into two literals because "\xC9clair" would read the c as a further
        // hex digit; the single byte 0xC9 comes back as É.
        WriteIngredients(folder(), {"Zucchini", "  banana ", "Apple", "\xC9"
                                                                            "clair",
                                          "apple"});
        WriteRecipes(folder(), {"Soup", "apple pie", "Bread"});
        startWithHelp();
        // Names come back trimmed of spaces, compared without regard to case, with Apple and apple
        // kept as two entries and Éclair after Zucchini.
        const QStringList names{Q("Apple"), Q("apple"), Q("banana"), Q("Zucchini"), Q("Éclair")};
        QCOMPARE(Texts(program().analyser()->IngLst()), names);
        QCOMPARE(Texts(program().browser()->IngLst()), names);
        // Filling the lists chooses nothing in either of them.
        QCOMPARE(ChosenRow(program().analyser()->IngLst()), -1);
        QCOMPARE(ChosenRow(program().browser()->IngLst()), -1);
        QCOMPARE(Texts(program().viewer()->RecipeLst()), (QStringList{Q("apple pie"), Q("Bread"), Q("Soup")}));
        QCOMPARE(program().viewer()->RecipeLst()->currentIndex(), -1);
    }

    void damagedFilesAreToldOnceAfterTheMainWindowShows() {
        // A whole Salt record is followed by 36 stray bytes, while the recipe file holds one line
        // of plain text.
        WriteBytes(folder() / "Ing.dat", EncodeIngredientRecord(Ingredient("Salt")) + std::string(36, 'x'));
        WriteBytes(folder() / "Recipe.Dat", "this is not a recipe file\r\n");
        // Only one box is expected, so both damaged files must be told in the same Exclamation
        // box. Its check runs while the box is up, proving the main window and analyser are
        // already shown.
        m_messages->expect(MsgAnswer::Ok, [this](const platform::MessageRequest& box) {
            QVERIFY(main() != nullptr && main()->isVisible());
            QVERIFY(program().analyser()->isWindowShown());
            QCOMPARE(box.icon, MsgIcon::Exclamation);
            QVERIFY2(box.text.contains(Q("Ing.dat")), qPrintable(box.text));
            QVERIFY2(box.text.contains(Q("recipe"), Qt::CaseInsensitive), qPrintable(box.text));
        });
        startWithHelp();
        // The good Salt record ahead of the stray bytes is still loaded.
        QCOMPARE(Texts(program().browser()->IngLst()), QStringList{Q("Salt")});
    }

    void topBarHoldsItsToolsInOrder() {
        startWithHelp();
        platform::CommandBar* bar = main()->TopBar();
        QCOMPARE(bar->objectName(), Q("TopBar"));
        // The bar's main row comes from the MainTool band, and its seven tools are checked in
        // order.
        QCOMPARE(bar->mainBand(), Q("MainTool"));
        QCOMPARE(bar->toolNames(Q("MainTool")), (QStringList{Q("Filemnu"), Q("Help"), Q("NewRecipe"), Q("Recipes"),
                                                            Q("AddIngredient"), Q("StoredIngredients"), Q("Exit")}));
        // Captions and tips are compared letter for letter, stray spaces included.
        const struct {
            const char* name;
            const char* caption;
            const char* tip;
        } buttons[] = {
            {"NewRecipe", "Analyze Recipe", "Click here to Create and Analyze a New Recipe"},
            {"Recipes", "Stored Recipes", "Click to View , Print , or Edit Your Saved Recipes"},
            {"AddIngredient", "New Ingredient", "Click to Add a New Ingredient "},
            {"StoredIngredients", "Stored Ingredients", "Click to View, Edit, or Delete Your Stored Ingredient List"},
            {"Exit", "Exit", "Exit Quillamet"},
        };
        for (const auto& b : buttons) {
            QToolButton* button = bar->button(Q(b.name));
            QVERIFY2(button != nullptr, b.name);
            QCOMPARE(button->text(), Q(b.caption));
            QCOMPARE(button->toolTip(), Q(b.tip));
            // Asking for a 64-pixel icon yields 16 x 16, so each button's icon is 16 pixels at
            // most.
            QCOMPARE(button->icon().actualSize(QSize(64, 64)), QSize(16, 16));
            QVERIFY(button->isVisible());
        }
        QCOMPARE(bar->button(Q("Filemnu"))->text(), Q("File"));
        QCOMPARE(bar->button(Q("Help"))->text(), Q("Help"));
        // File and Help drop down the SubFile and SubHelp bands as their menus rather than running
        // a command.
        QCOMPARE(bar->tool(Q("Filemnu"))->menu(), bar->band(Q("SubFile")));
        QCOMPARE(bar->tool(Q("Help"))->menu(), bar->band(Q("SubHelp")));
        QCOMPARE(bar->toolNames(Q("SubFile")),
                 (QStringList{Q("PrintTool"), Q("ImportFoods"), Q("PasteRecipe"), Q("Settings"), Q("FileExit")}));
        // These menu texts end in the single ellipsis character U+2026, not three dots.
        QCOMPARE(bar->tool(Q("ImportFoods"))->text(), QString::fromUtf8("Import Foods\u2026"));
        QCOMPARE(bar->tool(Q("Settings"))->text(), QString::fromUtf8("Settings\u2026"));
        QCOMPARE(bar->toolNames(Q("SubHelp")), QStringList{Q("Contents")});
        QCOMPARE(bar->tool(Q("PrintTool"))->text(), Q("Print Recipes"));
        QCOMPARE(bar->tool(Q("FileExit"))->text(), Q("Exit"));
        QCOMPARE(bar->tool(Q("Contents"))->text(), Q("Contents"));
    }

    void importFoodsOpensOneImportWindow() {
        startWithHelp();
        // No import window exists until the first Import Foods command.
        QVERIFY(program().importer() == nullptr);
        click("ImportFoods");
        importer::FoodImportWindow* window = program().importer();
        QVERIFY(window != nullptr);
        QCOMPARE(window->objectName(), Q("ImportFrm"));
        // The window may be shown through the event loop, so the check waits rather than testing
        // once.
        QTRY_VERIFY(window->isVisible());
        // The task window shown before stays shown; a second click brings the same window.
        QCOMPARE(shownWindows(), QStringList{Q("CalcFrm")});
        // Closing leaves the window alive: the second command brings back the same object.
        window->close();
        click("ImportFoods");
        QCOMPARE(program().importer(), window);
        QTRY_VERIFY(window->isVisible());
    }

    void eachToolShowsItsWindowAndHidesTheOthers_data() {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("shown");
        QTest::newRow("NewRecipe") << Q("NewRecipe") << Q("CalcFrm");
        QTest::newRow("Recipes") << Q("Recipes") << Q("ViewFrm");
        // Print Recipes shows the recipe viewer just as Stored Recipes does.
        QTest::newRow("PrintTool") << Q("PrintTool") << Q("ViewFrm");
        QTest::newRow("AddIngredient") << Q("AddIngredient") << Q("frmIngrediant");
        QTest::newRow("StoredIngredients") << Q("StoredIngredients") << Q("DeleteIngFrm");
    }
    void eachToolShowsItsWindowAndHidesTheOthers() {
        QFETCH(QString, tool);
        QFETCH(QString, shown);
        startWithHelp();
        // From each window in turn, so that every window is hidden by every tool.
        for (const char* from : {"StoredIngredients", "AddIngredient", "Recipes", "NewRecipe"}) {
            click(from);
            // Each starting tool must leave exactly one window shown before the tool under test
            // runs.
            QCOMPARE(shownWindows().size(), 1);
            // The tool under test is looked up by the name in its data row.
            main()->TopBar()->tool(tool)->trigger();
            QCOMPARE(shownWindows(), QStringList{shown});
        }
    }

    void toolsAreDispatchedByExactName() {
        startWithHelp();
        click("StoredIngredients");
        QSignalSpy finished(&program(), &shell::Program::finished);
        // Menu tools, names that differ from real tools only in case, and the empty name must all
        // do nothing: no window changes, no help opens and the program does not finish.
        for (const char* name : {"Filemnu", "Help", "recipes", "NEWRECIPE", "exit", "contents", ""}) {
            main()->TopBar_ToolClick(Q(name));
            QCOMPARE(shownWindows(), QStringList{Q("DeleteIngFrm")});
        }
        QVERIFY(program().help().window() == nullptr);
        QCOMPARE(finished.count(), 0);
        // A real click on a button of the bar goes the same way.
        QTest::mouseClick(main()->TopBar()->button(Q("AddIngredient")), Qt::LeftButton);
        QCOMPARE(shownWindows(), QStringList{Q("frmIngrediant")});
    }

    void firstRecipesCommandSelectsTheFirstRecipeOnce() {
        WriteRecipes(folder(), {"Soup", "Bread"});
        startWithHelp();
        QComboBox* list = program().viewer()->RecipeLst();
        // Loading fills the list but chooses nothing.
        QCOMPARE(list->currentIndex(), -1);
        QSignalSpy chosen(program().viewer(), &viewer::RecipeViewer::recipeChosen);
        click("Recipes");
        // The first Recipes command picks row 0, which is Bread because the list is sorted, and
        // the viewer's recipeChosen fires once.
        QCOMPARE(list->currentIndex(), 0);
        QCOMPARE(list->currentText(), Q("Bread"));
        QCOMPARE(chosen.count(), 1);  // the viewer hears the choice, to show the recipe
        QVERIFY(main()->ViewerShownOnce());

        list->setCurrentIndex(1);  // the user's choice
        // Going away and back, or printing, keeps the user's row 1; the first command alone picks
        // the first recipe.
        click("NewRecipe");
        click("Recipes");
        QCOMPARE(list->currentIndex(), 1);
        click("PrintTool");
        QCOMPARE(list->currentIndex(), 1);
    }

    void firstRecipesCommandShowsTheFirstRecipeEvenWhenAlreadyChosen() {
        WriteRecipes(folder(), {"Soup", "Bread"});
        startWithHelp();
        QComboBox* list = program().viewer()->RecipeLst();
        {
            // The blocker keeps recipeChosen from firing while row 0 is set, so the list already
            // shows row 0 but nothing has been told of it.
            const QSignalBlocker quiet(list);
            list->setCurrentIndex(0);  // as a replaced recipe leaves the list
        }
        QSignalSpy chosen(program().viewer(), &viewer::RecipeViewer::recipeChosen);
        // Row 0 is already current, so a change of index alone could not account for the signal;
        // the command must still send one recipeChosen carrying row 0.
        click("Recipes");
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.at(0).at(0).toInt(), 0);
    }

    void firstRecipesCommandWithNoRecipesNeverSelectsLater() {
        startWithHelp();
        QComboBox* list = program().viewer()->RecipeLst();
        // With no recipes, the first command still counts as spent and sets the flag.
        click("PrintTool");  // the same as Recipes
        QCOMPARE(list->currentIndex(), -1);
        QVERIFY(main()->ViewerShownOnce());
        click("NewRecipe");
        // A recipe added later through the program's stores reaches the list at once.
        QVERIFY(program().stores().AppendRecipe("Stew", "2", {}, "Simmer.").ok());
        QCOMPARE(Texts(list), QStringList{Q("Stew")});
        click("Recipes");
        // The first command was used up while the list was empty, so the new Stew is not chosen.
        QCOMPARE(list->currentIndex(), -1);
    }

    void narrowScreenGetsTheHelpfulTipOnce_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("tip");
        // Widths are in twips at 15 a pixel and heights are three quarters of them, so 9600 x 7200
        // is 640 x 480. The next two rows bracket the limit one pixel apart: 10740 twips gets the
        // tip and 10755 does not.
        QTest::newRow("640 x 480") << 9600.0 << true;
        QTest::newRow("just narrower than the analyser") << 10740.0 << true;
        QTest::newRow("as wide as the analyser") << 10755.0 << false;
        QTest::newRow("800 x 600") << 12000.0 << false;
    }
    void narrowScreenGetsTheHelpfulTipOnce() {
        QFETCH(double, width);
        QFETCH(bool, tip);
        useScreen(width, width * 3 / 4);
        if (tip) {
            m_messages->expect(MsgAnswer::Ok, [this](const platform::MessageRequest& box) {
                QCOMPARE(box.title, Q("Helpful Tip"));
                QCOMPARE(box.icon, MsgIcon::Information);
                QCOMPARE(box.buttons, MsgButtons::Ok);
                QCOMPARE(box.text, Q("This program runs best at screen resolutions of 800x600 or greater.\n"
                                     "If you don't know how to change to this, open your desktop's Settings "
                                     "and look under Displays (Resolution, Scale)."));
                QVERIFY(!main()->isVisible());  // before the main window shows
            });
        }
        startWithHelp();  // any other box, or a second tip, fails at cleanup
        // The main window fills the screen converted back to pixels: 9600 twips wide gives 640 by
        // 480.
        QCOMPARE(main()->geometry().size(),
                 QSize(platform::TwipsToPixels(width), platform::TwipsToPixels(width * 3 / 4)));
        QCOMPARE(shownWindows(), QStringList{Q("CalcFrm")});
    }

    // 1024 x 768 at 150 %: 683 x 512 of the program's pixels. The analyser's title
    // and tools are in sight, and the main window's area scrolls to every other
    // control of every task window.
    void aSmallScaledScreenKeepsEveryControlWithinReach() {
        // 1024 * 15 / 1.5 = 10240 twips wide, below the 10755 limit, so the Helpful Tip comes
        // first; Titled checks only the box's title.
        useScreen(1024 * 15 / 1.5, 768 * 15 / 1.5);
        m_messages->expect(MsgAnswer::Ok, testing::Titled("Helpful Tip"));
        startWithHelp();
        QMdiArea* area = main()->mdiArea();
        for (const char* tool : {"NewRecipe", "Recipes", "AddIngredient", "StoredIngredients"}) {
            click(tool);
            // The shown sub-window is the visible one, or the active one if no sub-window is
            // visible.
            QMdiSubWindow* shown = area->activeSubWindow();
            for (QMdiSubWindow* sub : area->subWindowList()) {
                if (sub->isVisible()) shown = sub;
            }
            QVERIFY(shown != nullptr);
            // Lets pending layout and scrolling settle before positions are read.
            QCoreApplication::processEvents();
            // As the window opens, its title and tools are in sight without scrolling.
            QVERIFY2(area->viewport()->rect().contains(QRect(shown->mapTo(area->viewport(), QPoint(0, 0)), QSize(1, 1))),
                     tool);
            // Only controls that can take focus and are visible within the sub-window must be
            // reachable; the rest are skipped.
            for (QWidget* control : shown->findChildren<QWidget*>()) {
                if (!control->isVisibleTo(shown) || control->focusPolicy() == Qt::NoFocus) continue;
                // Scroll as a user would until the control is in the area's view.
                const QRect inSub(control->mapTo(shown, QPoint(0, 0)), control->size());
                QScrollBar* across = area->horizontalScrollBar();
                QScrollBar* down = area->verticalScrollBar();
                // Each control starts from the top-left scroll position, so earlier controls leave
                // no offset behind.
                for (QScrollBar* bar : {across, down}) bar->setValue(bar->minimum());
                const auto inView = [&] {
                    return area->viewport()->rect().contains(
                        QRect(shown->mapTo(area->viewport(), inSub.topLeft()), inSub.size()));
                };
                while (!inView() && across->value() < across->maximum()) across->setValue(across->value() + 20);
                if (!inView()) across->setValue(across->minimum());
                while (!inView() && down->value() < down->maximum()) down->setValue(down->value() + 20);
                while (!inView() && across->value() < across->maximum()) across->setValue(across->value() + 20);
                // The failure message names the tool and the control that stayed out of view.
                QVERIFY2(inView(), qPrintable(QString::fromLatin1(tool) + QLatin1Char(' ') + control->objectName()));
            }
        }
    }

    void contentsOpensHelpAndExitClosesIt() {
        startWithHelp();
        // The first action of the Help band is Contents, the band's only tool.
        main()->TopBar()->band(Q("SubHelp"))->actions().first()->trigger();
        platform::HelpWindow* help = program().help().window();
        QVERIFY(help != nullptr);
        QVERIFY(help->isVisible());
        // Contents opens on topic 340, the Contents topic of kHelp.
        QCOMPARE(help->context(), 340);
        // Asking for another topic moves the open window rather than making a new one.
        program().help().ShowHelpTopic(320);
        QCOMPARE(help->context(), 320);

        QSignalSpy finished(&program(), &shell::Program::finished);
        // Exit closes the help window along with the main window and emits finished once.
        click("Exit");
        QCOMPARE(finished.count(), 1);
        QVERIFY(!main()->isVisible());
        QVERIFY(program().help().window() == nullptr);
    }

    void everyWayOutEndsTheProgram_data() {
        QTest::addColumn<QString>("way");
        QTest::newRow("Exit button") << Q("Exit");
        QTest::newRow("File, Exit") << Q("FileExit");
        QTest::newRow("close box") << Q("close");
    }
    void everyWayOutEndsTheProgram() {
        QFETCH(QString, way);
        startWithHelp();
        QSignalSpy finished(&program(), &shell::Program::finished);
        if (way == Q("close")) {
            // close() returns true only when the close was accepted, so no question held it back.
            QVERIFY(main()->close());
        } else {
            main()->TopBar()->tool(way)->trigger();
        }
        QCOMPARE(finished.count(), 1);
        QVERIFY(!main()->isVisible());
        // Nothing is written on the way out.
        QCOMPARE(std::filesystem::file_size(folder() / "Ing.dat"), std::uintmax_t(0));
    }

    void aSecondProgramOnTheSameFolderClosesAndWritesNothing() {
        // The test takes the folder's lock itself, so the program it starts finds the folder in
        // use.
        FolderLock first(folder());
        QCOMPARE(first.state(), FolderLock::State::Held);
        // A zero splash time lets the program go on straight away.
        shell::Program second(ownOptions(0));
        QSignalSpy finished(&second, &shell::Program::finished);
        m_messages->expect(platform::MsgAnswer::Ok, [](const platform::MessageRequest& r) {
            QCOMPARE(r.title, Q("Data Folder in Use"));
        });
        second.start();
        // The program ends through the event loop, so the count is awaited.
        QTRY_COMPARE(finished.count(), 1);
        QVERIFY(second.mainWindow() == nullptr);
        // The fixture's program is not started in this test, so the file's absence shows the
        // second program made none.
        QVERIFY(!std::filesystem::exists(folder() / "Ing.dat"));  // nothing created or written
    }

    void theProgramIgnoresTheFileSizeSignalFromItsStart() {
        // The running program, as started: a write past a size limit must fail with an
        // error it reports, not end the process.
        const pid_t child = ::fork();
        // The child sets its environment and replaces itself with the built program. If exec
        // fails, it ends with 127 through _exit, which skips the exit handlers copied from the
        // test process.
        if (child == 0) {
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
            // The program reads its settings from the config folder: the test's own.
            ::setenv("XDG_CONFIG_HOME", folder().c_str(), 1);
            // The program is run from the data folder; failing to enter it ends the child at once.
            if (::chdir(folder().c_str()) != 0) ::_exit(127);
            ::execl(QUILLAMET_EXE, QUILLAMET_EXE, static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Ended however the check ends.
        struct Ended {
            pid_t pid;
            // Kills and reaps the child on every path out of the test, a failed check's early
            // return included, so no program is left running.
            ~Ended() {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, nullptr, 0);
            }
        } ended{child};
        // Linux's per-process status file, read again on each try.
        const QString status = QStringLiteral("/proc/%1/status").arg(child);
        bool ignored = false;
        QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                     QFile file(status);
                                     // The file may not yet be readable; returning false lets the
                                     // wait try again.
                                     if (!file.open(QIODevice::ReadOnly)) return false;
                                     // Ignored signals as a hexadecimal mask, bit n-1 for signal n.
                                     const QByteArray all = file.readAll();
                                     // "SigIgn:" is seven characters long, so the mask starts
                                     // right after it and runs to the end of that line.
                                     const int at = all.indexOf("SigIgn:");
                                     const QByteArray mask = all.mid(at + 7, all.indexOf('\n', at) - at - 7).trimmed();
                                     // Bit SIGXFSZ - 1 of the mask says whether that signal is
                                     // ignored.
                                     ignored = (mask.toULongLong(nullptr, 16) >> (SIGXFSZ - 1)) & 1U;
                                     // Success also needs Recipe.Dat, which the program creates as
                                     // it starts, so the mask counts only once the program is
                                     // running, not just launched.
                                     return ignored && QFile::exists(QString::fromStdString(
                                                           (folder() / "Recipe.Dat").string()));
                                 }()),
                                 10000);
        QVERIFY(ignored);
    }

    void unsavedRecipeAndIngredientAreAskedAboutInOneBox() {
        startWithHelp();
        // Text in the analyser's name field and in the wizard's name field leaves both with
        // unsaved work.
        program().analyser()->findChild<QLineEdit*>(Q("NameTxt"))->setText(Q("Soup"));
        program().wizard()->findChild<QLineEdit*>(Q("txtName"))->setText(Q("Oats"));
        QVERIFY(program().wizard()->hasUnsavedWork());
        QSignalSpy finished(&program(), &shell::Program::finished);
        // One box covers both, its text naming the recipe and the ingredient; answering No keeps
        // the program running.
        m_messages->expect(platform::MsgAnswer::No, [](const platform::MessageRequest& r) {
            QCOMPARE(r.title, Q("Work Not Saved"));
            QVERIFY(r.text.contains(Q("recipe")) && r.text.contains(Q("ingredient")));
        });
        click("Exit");
        QCOMPARE(finished.count(), 0);
        // Answering Yes through File, Exit ends the program without a further box.
        m_messages->expect(platform::MsgAnswer::Yes);
        click("FileExit");
        QCOMPARE(finished.count(), 1);
    }

    void endingWithAnUnsavedRecipeAsksFirst() {
        startWithHelp();
        QSignalSpy finished(&program(), &shell::Program::finished);
        program().analyser()->findChild<QLineEdit*>(Q("NameTxt"))->setText(Q("Soup"));
        // With only a recipe unsaved, the box is titled for the recipe alone and offers Yes and
        // No.
        m_messages->expect(platform::MsgAnswer::No, [](const platform::MessageRequest& r) {
            QCOMPARE(r.title, Q("Recipe Not Saved"));
            QCOMPARE(r.buttons, platform::MsgButtons::YesNo);
        });
        click("Exit");
        QCOMPARE(finished.count(), 0);
        QVERIFY(main()->isVisible());
        m_messages->expect(platform::MsgAnswer::Yes);
        // The close box asks the same question; Yes lets close() succeed and the program finish.
        QVERIFY(main()->close());
        QCOMPARE(finished.count(), 1);
    }
};

// QTEST_MAIN makes the application and runs every private slot as a test; the moc include is
// needed because the Q_OBJECT class lives in this file.
QTEST_MAIN(ShellTest)
#include "shell_test.moc"
