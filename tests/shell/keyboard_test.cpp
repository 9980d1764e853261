// A cook's hands on the keyboard alone: Tab through every window in reading order
// with the focus in sight, the command bars' keys, a recipe composed and saved
// without a mouse, and the ingredient lists narrowed as the cook types.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include <functional>
#include <tuple>

#include "analyser/AnalyserWindow.h"
#include "browser/IngredientBrowser.h"
#include "controls/FactsPanel.h"
#include "controls/QuantityEntry.h"
#include "data/DataStores.h"
#include "importer/FoodImportWindow.h"
#include "platform/CommandBar.h"
#include "platform/Keyboard.h"
#include "shell/MainWindow.h"
#include "store/recipes.h"
#include "support/gui/GuiTest.h"
#include "support/gui/ListTexts.h"
#include "support/gui/Pantry.h"
#include "viewer/RecipeViewer.h"
#include "wizard/IngredientWizard.h"

using namespace quillamet;
using platform::MsgAnswer;
using testing::Q;
using testing::Titled;

namespace {

QWidget* Focused() { return QApplication::focusWidget(); }

// Presses Tab (or Shift+Tab) from the focused control until the focus comes back
// to where it started; the names of the controls visited, the first one first.
// Every control visited must show the focus ring around it.
QStringList TabWalk(bool backwards = false, int most = 60) {
    QWidget* start = Focused();
    QStringList names;
    for (QWidget* at = start; at != nullptr && names.size() < most;) {
        names << at->objectName();
        const platform::FocusRing* ring = platform::FocusRing::current();
        if (ring == nullptr || ring->target() != at || !ring->isVisible()) {
            qWarning("no focus ring around %s", qPrintable(at->objectName()));
            return {};
        }
        const QRect around(ring->mapToGlobal(QPoint(0, 0)), ring->size());
        if (!around.contains(QRect(at->mapToGlobal(QPoint(0, 0)), at->size()))) {
            qWarning("the focus ring does not surround %s", qPrintable(at->objectName()));
            return {};
        }
        QTest::keyClick(at, Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
        at = Focused();
        if (at == start) break;
    }
    return names;
}

const QStringList kTopBar{Q("Filemnu"), Q("Help"), Q("NewRecipe"), Q("Recipes"), Q("AddIngredient"),
                          Q("StoredIngredients"), Q("Exit")};

QStringList Reversed(QStringList list) {
    std::reverse(list.begin(), list.end());
    return list;
}

}  // namespace

class KeyboardTest final : public testing::ProgramTest {
    Q_OBJECT

    // The pancake pantry, the program started and its main window active.
    void setUp() override {
        ProgramTest::setUp();
        saveTable(testing::Pantry());
        QVERIFY(app().start());
        activateMainWindow();
    }

    // Keys go where the focus is, as a cook's do. A closed dialog gives the main
    // window back its focus, as a desktop does (offscreen, the test does it).
    void regainFocus() {
        if (Focused() != nullptr) return;
        activateMainWindow();
    }
    void keys(const QString& text) {
        for (const QChar c : text) {
            regainFocus();
            QVERIFY2(Focused() != nullptr, "no focus");
            QTest::keyClicks(Focused(), QString(c));
        }
    }
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        regainFocus();
        QVERIFY2(Focused() != nullptr, "no focus");
        QTest::keyClick(Focused(), k, modifiers);
    }

private slots:
    // Tab goes from the main bar through the shown task window in reading order and
    // back; Shift+Tab goes the same way back.
    void tabWalksEachWindowInReadingOrder() {
        const struct {
            const char* firstField;
            Qt::Key key;
            QStringList controls;
        } windows[] = {
            {"NameTxt", Qt::Key_1,
             {Q("Start"), Q("Save"), Q("Heading"), Q("Help"), Q("Paste"), Q("NameTxt"), Q("ServingsVs"), Q("OkCmd"), Q("IngLst2"),
              Q("SearchLbl"), Q("OnesTxt"), Q("FracTxt"), Q("F_DOpt0"), Q("MeasureLst"), Q("Addcmd"), Q("R_IngLst"),
              Q("DirectionsTxt")}},
            {"RecipeLst", Qt::Key_2,
             {Q("Delete"), Q("Edit"), Q("Print"), Q("RecipeLst"), Q("R_IngLst"), Q("DirectionsTxt")}},
            {"txtName", Qt::Key_3, {Q("txtName"), Q("cmdStartOver"), Q("cmdHelp")}},
            {"IngFilterTxt", Qt::Key_4, {Q("Delete"), Q("Edit"), Q("IngFilterTxt"), Q("IngLst")}},
        };
        for (const auto& w : windows) {
            // The bar's key brings the window forward, its caption unchanged.
            QTest::keyClick(program().mainWindow(), w.key, Qt::ControlModifier);
            // The window comes forward with the focus in its first field.
            QCOMPARE(Focused()->objectName(), Q(w.firstField));
            program().mainWindow()->TopBar()->button(QStringLiteral("Filemnu"))->setFocus(Qt::TabFocusReason);
            const QStringList ring = kTopBar + w.controls;
            QCOMPARE(TabWalk(), ring);
            QCOMPARE(TabWalk(true), QStringList{ring.first()} + Reversed(ring.mid(1)));
        }
        QCOMPARE(program().mainWindow()->TopBar()->tool(QStringLiteral("NewRecipe"))->text(), Q("Analyze Recipe"));
    }

    // The import window, a window of its own, in reading order too (its focus
    // chain: offscreen, a second window does not take the keyboard).
    void theImportWindowsChainIsInReadingOrder() {
        app().tool("ImportFoods");
        importer::FoodImportWindow* import = program().importer();
        QVERIFY(import != nullptr && import->isVisible());
        QStringList names;
        for (QWidget* control : platform::TabOrderOf(import)) names << control->objectName();
        QCOMPARE(names, (QStringList{Q("txtFolder"), Q("cmdBrowse"), Q("cmdRead"), Q("txtSearch"), Q("optAny"),
                                     Q("optAll"), Q("lstFoods"), Q("cmdCheckShown"), Q("cmdClearChecks"),
                                     Q("chkReplace"), Q("chkMissing"), Q("cmdImport"), Q("cmdClose")}));
        import->close();
    }

    // Tab leaves the directions; Ctrl+Tab types a tab into them.
    void tabLeavesTheDirectionsAndCtrlTabTypesOne() {
        QTest::keyClick(program().mainWindow(), Qt::Key_1, Qt::ControlModifier);
        auto* directions = analyser().findChild<QPlainTextEdit*>(QStringLiteral("DirectionsTxt"));
        directions->setFocus(Qt::TabFocusReason);
        keys(Q("Mix"));
        key(Qt::Key_Tab, Qt::ControlModifier);
        keys(Q("well"));
        QCOMPARE(directions->toPlainText(), Q("Mix\twell"));
        key(Qt::Key_Tab);
        QVERIFY(Focused() != directions);
        QCOMPARE(directions->toPlainText(), Q("Mix\twell"));
    }

    // Name, ingredient by typed words, quantity by digits, the measure preselected,
    // Add, directions, Ctrl+S: no mouse anywhere. Enter on the line opens its dialog.
    void aRecipeComposedAndSavedByKeyboardAlone() {
        QTest::keyClick(program().mainWindow(), Qt::Key_1, Qt::ControlModifier);
        analyser().findChild<QLineEdit*>(QStringLiteral("NameTxt"))->setFocus(Qt::TabFocusReason);
        keys(Q("Pancakes"));
        for (int i = 0; i < 3; ++i) key(Qt::Key_Tab);  // servings, OK, the ingredient box
        QCOMPARE(Focused()->objectName(), Q("IngLst2"));
        keys(Q("flo"));  // the list narrows; Enter takes the first name shown
        QCOMPARE(testing::Texts(analyser().IngLst()), QStringList{Q("Flour")});
        key(Qt::Key_Return);
        QCOMPARE(Focused(), analyser().quantityEntry()->wholeDisplay());
        keys(Q("2"));
        key(Qt::Key_Tab);
        keys(Q("1/2"));
        key(Qt::Key_Tab);
        key(Qt::Key_Tab);
        auto* measure = analyser().findChild<QComboBox*>(QStringLiteral("MeasureLst"));
        QCOMPARE(Focused(), measure);
        QCOMPARE(measure->currentText(), Q("cup"));  // flour's own first measure
        key(Qt::Key_Tab);
        key(Qt::Key_Return);  // Add
        QCOMPARE(analyser().lines().stored().size(), std::size_t(1));

        key(Qt::Key_Tab);
        QCOMPARE(Focused()->objectName(), Q("R_IngLst"));
        key(Qt::Key_Down);
        m_dialogs->expect([](QDialog& d) {
            QCOMPARE(d.objectName(), Q("EditFrm"));
            d.reject();
        });
        key(Qt::Key_Return);
        QCOMPARE(m_dialogs->opened(), QStringList{Q("EditFrm")});

        key(Qt::Key_Tab);
        keys(Q("Mix and fry."));
        key(Qt::Key_S, Qt::ControlModifier);
        QVERIFY(analyser().RecipeSaved());
        RecipeStore stored;
        QVERIFY(LoadRecipes(stored, app().folder()).ok());
        QVERIFY(BuildRecipeIndex(stored).ok());
        const RecipeEntry* entry = FindRecipeEntry(stored, "Pancakes");
        QVERIFY(entry != nullptr);
        const std::string text(entry->Text);
        QVERIFY2(text.find("2 1/2") != std::string::npos && text.find("Flour") != std::string::npos, text.c_str());
    }

    // A line from the ingredient box to the next line's ingredient box: the name's
    // letters, Enter, the quantity as a cook writes it, Enter. The keys that move,
    // choose or add are counted: at most six.
    void aLineTakesAFewKeysBesidesItsNameAndQuantity() {
        QTest::keyClick(program().mainWindow(), Qt::Key_1, Qt::ControlModifier);
        auto* box = analyser().findChild<QWidget*>(QStringLiteral("IngLst2"));
        box->setFocus();
        for (const auto& [name, quantity, stored] :
             {std::tuple{"flo", "1 1/2", "1 1/2"}, std::tuple{"sug", "\u00BE", "3/4"}}) {
            QCOMPARE(Focused(), box);
            int counted = 0;
            const auto press = [&](Qt::Key k) {
                ++counted;
                key(k);
            };
            keys(Q(name));
            press(Qt::Key_Return);  // the first name shown
            keys(QString::fromUtf8(quantity));
            press(Qt::Key_Return);  // Add
            QVERIFY2(analyser().lines().stored().back().find(stored) != std::string::npos,
                     analyser().lines().stored().back().c_str());
            QCOMPARE(Focused(), box);  // ready for the next line
            QVERIFY2(counted <= 6, qPrintable(QString::number(counted)));
        }
        QCOMPARE(analyser().lines().stored().size(), std::size_t(2));
        // A refused quantity adds nothing: the display says why.
        keys(Q("flo"));
        key(Qt::Key_Return);
        keys(Q("1/5"));
        key(Qt::Key_Return);
        QCOMPARE(analyser().lines().stored().size(), std::size_t(2));
        QVERIFY(!analyser().quantityEntry()->refusal().isEmpty());
    }

    // The servings typed on their spinner as it shows them; Enter applies them as OK.
    void theServingsAreTypedAndEnterAppliesThem() {
        QTest::keyClick(program().mainWindow(), Qt::Key_1, Qt::ControlModifier);
        analyser().findChild<QLineEdit*>(QStringLiteral("NameTxt"))->setFocus();
        keys(Q("Soup"));
        key(Qt::Key_Return);  // on to the servings
        QCOMPARE(Focused()->objectName(), Q("ServingsVs"));
        keys(Q("12"));
        QCOMPARE(analyser().draft().ShownServingsText(), std::string("12"));
        key(Qt::Key_Backspace);
        QCOMPARE(analyser().draft().ShownServingsText(), std::string("1"));
        keys(Q("/2"));
        QCOMPARE(analyser().draft().ShownServingsText(), std::string("1/2"));
        key(Qt::Key_Return);
        QCOMPARE(analyser().draft().AppliedServingsText(), std::string("1/2"));
    }

    // The analyser's tool keys, F10 and Alt+F for the File band.
    void theBarsKeysRunTheirTools() {
        QTest::keyClick(program().mainWindow(), Qt::Key_1, Qt::ControlModifier);
        analyser().findChild<QLineEdit*>(QStringLiteral("NameTxt"))->setFocus();
        m_dialogs->expect([](QDialog& d) {
            QCOMPARE(d.objectName(), Q("SubHeadFrm"));
            d.reject();
        });
        key(Qt::Key_H, Qt::ControlModifier);
        QCOMPARE(m_dialogs->opened(), QStringList{Q("SubHeadFrm")});
        keys(Q("Soup"));
        m_messages->expect(MsgAnswer::No, Titled("Recipe Not Saved"));
        key(Qt::Key_N, Qt::ControlModifier);  // Start Over asks; No keeps the name
        QCOMPARE(analyser().findChild<QLineEdit*>(QStringLiteral("NameTxt"))->text(), Q("Soup"));

        for (const auto& [k, modifiers] : {std::pair{Qt::Key_F, Qt::AltModifier}, std::pair{Qt::Key_F10, Qt::NoModifier}}) {
            program().mainWindow()->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(program().mainWindow()));
            QTest::qWait(50);  // the band closed before is gone
            QMenu* band = program().mainWindow()->TopBar()->band(QStringLiteral("SubFile"));
            bool shown = false;
            QTimer::singleShot(0, band, [band, &shown] {
                shown = band->isVisible();
                band->close();
            });
            QTest::keyClick(program().mainWindow(), k, modifiers);
            QVERIFY(shown);
        }
    }

    // Enter in the real "discard it?" box answers No: a cook who presses Enter to get on
    // keeps the recipe.
    void enterInTheDiscardQuestionKeepsTheRecipe() {
        QTest::keyClick(program().mainWindow(), Qt::Key_1, Qt::ControlModifier);
        auto* name = analyser().findChild<QLineEdit*>(QStringLiteral("NameTxt"));
        name->setFocus();
        keys(Q("Soup"));
        m_messages.reset();  // the real box, not the script
        QString asked;
        std::function<void()> pressEnter;
        pressEnter = [&pressEnter, &asked] {
            QWidget* box = QApplication::activeModalWidget();
            if (box == nullptr) {
                QTimer::singleShot(10, pressEnter);
                return;
            }
            asked = box->windowTitle();
            QTest::keyClick(box, Qt::Key_Return);
        };
        QTimer::singleShot(0, pressEnter);
        key(Qt::Key_N, Qt::ControlModifier);  // Start Over
        m_messages = std::make_unique<testing::MessageScript>();
        QCOMPARE(asked, Q("Recipe Not Saved"));
        QCOMPARE(name->text(), Q("Soup"));
    }

    // Every tool key of the two bars is listed in the help.
    void theHelpListsEveryToolKey() {
        QFile file(QStringLiteral(QUILLAMET_HELP_FILE));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString help = QString::fromUtf8(file.readAll());
        int keysFound = 0;
        for (platform::CommandBar* bar : {program().mainWindow()->TopBar(), analyser().CalcBar()}) {
            for (const QString& tool : bar->toolNames(bar->mainBand())) {
                const QKeySequence keys = bar->tool(tool)->shortcut();
                if (keys.isEmpty()) continue;
                ++keysFound;
                const QString listed = QStringLiteral("<b>") + keys.toString() + QStringLiteral("</b>");
                QVERIFY2(help.contains(listed), qPrintable(tool + QLatin1Char(' ') + listed));
            }
        }
        QCOMPARE(keysFound, 9);  // four task windows, five analyser tools
    }

    // Each list narrows to the names holding every typed word, on its own.
    void listsNarrowAsTheCookTypesEachOnItsOwn() {
        QTest::keyClick(program().mainWindow(), Qt::Key_1, Qt::ControlModifier);
        auto* box = analyser().findChild<QComboBox*>(QStringLiteral("IngLst2"));
        box->setFocus();
        keys(Q("r"));
        QCOMPARE(testing::Texts(analyser().IngLst()), (QStringList{Q("Butter"), Q("Flour"), Q("Sugar")}));
        keys(Q(" U"));  // two words, case aside
        QCOMPARE(testing::Texts(analyser().IngLst()), (QStringList{Q("Butter"), Q("Flour"), Q("Sugar")}));
        keys(Q("g"));
        QCOMPARE(testing::Texts(analyser().IngLst()), QStringList{Q("Sugar")});

        browser::IngredientBrowser* browser = program().browser();
        QTest::keyClick(program().mainWindow(), Qt::Key_4, Qt::ControlModifier);
        browser->IngFilterTxt()->setFocus();
        keys(Q("ilk"));
        QCOMPARE(testing::Texts(browser->IngLst()), QStringList{Q("Milk")});
        QCOMPARE(testing::Texts(analyser().IngLst()), QStringList{Q("Sugar")});  // untouched
        key(Qt::Key_Return);
        QCOMPARE(browser->panel()->findChild<QLabel*>(QStringLiteral("lblName"))->text().trimmed(), Q("Milk"));
        browser->IngFilterTxt()->clear();  // no words: every name again
        QCOMPARE(testing::Texts(browser->IngLst()).size(), 5);
        keys(Q("zzz"));
        QCOMPARE(testing::Texts(browser->IngLst()), QStringList{});

        // Back in the analyser: Escape closes its list, shows every name again and
        // keeps the ingredient chosen before the words.
        QTest::keyClick(program().mainWindow(), Qt::Key_1, Qt::ControlModifier);
        analyser().IngFilterTxt()->setFocus();
        key(Qt::Key_Return);  // Sugar, the one name shown
        QCOMPARE(analyser().findChild<QLineEdit*>(Q("R_IngLstText"))->text(), Q("Sugar"));
        box->setFocus();
        keys(Q("b"));
        QCOMPARE(testing::Texts(analyser().IngLst()), QStringList{Q("Butter")});
        key(Qt::Key_Escape);
        QVERIFY(!analyser().IngLst()->isVisible());
        QCOMPARE(testing::Texts(analyser().IngLst()).size(), 5);
        QCOMPARE(testing::ChosenRow(analyser().IngLst()), app().program().stores().ingredientNames()->rowOf("Sugar"));
        // The same when the focus goes elsewhere with words typed.
        box->setFocus();
        keys(Q("mi"));
        analyser().findChild<QLineEdit*>(Q("NameTxt"))->setFocus(Qt::MouseFocusReason);
        QVERIFY(!analyser().IngLst()->isVisible());
        QCOMPARE(testing::ChosenRow(analyser().IngLst()), app().program().stores().ingredientNames()->rowOf("Sugar"));
    }
};

QTEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
