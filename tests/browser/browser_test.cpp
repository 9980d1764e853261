// The ingredient browser in the running program: a stored ingredient chosen and
// shown, deleted after asking (and asked again when recipes use it), and the lists
// and the file that show the result, a failed delete changing nothing.
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QTest>
#include <QListView>
#include <QTest>

#include "analyser/AnalyserWindow.h"
#include "browser/IngredientBrowser.h"
#include "controls/FactsPanel.h"
#include "data/DataStores.h"
#include "store/ingredients.h"
#include "store/recipe_format.h"
#include "store/recipes.h"
#include "support/gui/FileSizeLimit.h"
#include "support/gui/GuiTest.h"
#include "support/gui/ListTexts.h"
#include "support/records.h"

using namespace quillamet;
using platform::MessageRequest;
using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgIcon;
using testing::Agreeing;
using testing::Q;
using testing::Texts;
using testing::Titled;

class BrowserTest : public testing::ProgramTest {
    Q_OBJECT

private slots:
    void browserDeletesOneOfFour() {
        saveTable({Agreeing("Apples"), Agreeing("Beans"), Agreeing("Corn"), Agreeing("Dates")});
        startProgram();
        tool("StoredIngredients");
        chooseInBrowser("Beans");
        // A non-empty protein line proves the choice reached the facts panel, so the empty name
        // and calorie texts checked after the delete come from the delete itself.
        QVERIFY(!browser()->panel()->additionalBlock()->proteinLine()->text().isEmpty());
        // Each expect is set before the action that raises the message; its answer is what that
        // message returns, and its lambda checks the text, title, icon and buttons the delete
        // asked with.
        m_messages->expect(MsgAnswer::Yes, [](const MessageRequest& r) {
            QCOMPARE(r.text, Q("Are you sure you want to delete Beans?"));
            QCOMPARE(r.title, Q("Delete?"));
            QCOMPARE(r.icon, MsgIcon::Question);
            QCOMPARE(r.buttons, MsgButtons::YesNo);
        });
        app().browserTool("Delete");
        const QStringList left{Q("Apples"), Q("Corn"), Q("Dates")};
        // The browser list stays in name order, Apples, Corn, Dates, even though the file below
        // holds Dates before Corn.
        QCOMPARE(browserNames(), left);
        QCOMPARE(analyserNames(), left);
        // -1 is no row chosen. The deleted row leaves no neighbour selected, which is why the
        // panel's texts are empty next.
        QCOMPARE(testing::ChosenRow(browser()->IngLst()), -1);
        QCOMPARE(browser()->panel()->text(Q("lblName")), QString());
        QCOMPARE(browser()->panel()->text(Q("lblCals")), QString());
        // The last record took the deleted one's place.
        QCOMPARE(ingFile(), EncodeIngredientRecord(Agreeing("Apples")) + EncodeIngredientRecord(Agreeing("Dates")) +
                                EncodeIngredientRecord(Agreeing("Corn")));

        // Nothing chosen: both tools say so.
        m_messages->expect(MsgAnswer::Ok, [](const MessageRequest& r) {
            QCOMPARE(r.text, Q("You must first select an ingredient to delete it."));
            QCOMPARE(r.title, Q("Nothing was chosen"));
        });
        // With nothing chosen, Delete shows only the Ok message and asks nothing. The Edit message
        // that follows differs in its verb.
        app().browserTool("Delete");
        m_messages->expect(MsgAnswer::Ok, [](const MessageRequest& r) {
            QCOMPARE(r.text, Q("You must first select an ingredient to Edit it."));
        });
        app().browserTool("Edit");
    }

    // Ctrl+Shift+C copies the chosen ingredient's label as the companion draws it; the
    // label's right-click menu holds Copy Label and Save Label As.
    void copyLabelGivesTheCompanionsPicture() {
        // Two records are stored, so Beans is a choice in a list and not the only row.
        saveTable({Agreeing("Apples"), Agreeing("Beans")});
        startProgram();
        tool("StoredIngredients");
        chooseInBrowser("Beans");
        // The clipboard is cleared first, so the image compared later can only come from the key
        // press.
        QGuiApplication::clipboard()->clear();
        // The main window is made active and the list is given focus, so the key click goes to the
        // browser's shortcut and not to another widget.
        activateMainWindow();
        browser()->IngLst()->setFocus();
        QTest::keyClick(browser()->IngLst(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        const QString file = QString::fromStdString((folder() / "beans.png").string());
        QProcess companion;
        // The companion program draws the reference picture from the same folder and ingredient.
        // Both images are converted to RGB32, so a difference in pixel format alone cannot fail
        // the comparison.
        companion.start(QStringLiteral(QUILLAMET_FACTS_EXE),
                        {QStringLiteral("--dir"), QString::fromStdString(folder().string()), QStringLiteral("ingredient"),
                         Q("Beans"), QStringLiteral("--png"), file});
        QVERIFY(companion.waitForFinished(60000));
        const QImage drawn = QImage(file).convertToFormat(QImage::Format_RGB32);
        QVERIFY(!drawn.isNull());
        QCOMPARE(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), drawn);
        QStringList menu;
        for (const QAction* action : browser()->panel()->actions()) menu << action->text();
        // The order of the panel's actions is the order the right-click menu shows, since the
        // policy checked next is ActionsContextMenu.
        QCOMPARE(menu, (QStringList{Q("Copy Label"), Q("Save Label As\u2026")}));
        QCOMPARE(browser()->panel()->contextMenuPolicy(), Qt::ActionsContextMenu);
    }

    void aFailedDeleteChangesNothing() {
        saveTable({Agreeing("Apples"), Agreeing("Beans")});
        startProgram();
        tool("StoredIngredients");
        chooseInBrowser("Beans");
        // The data folder is removed after the program has loaded its records, so the write that a
        // confirmed delete makes fails while the program's lists still hold Beans.
        std::filesystem::remove_all(folder());
        m_messages->expect(MsgAnswer::Yes, Titled("Delete?"));
        // A second message, answered Ok, follows the Yes and reports the failure.
        m_messages->expect(MsgAnswer::Ok, [](const MessageRequest& r) {
            QVERIFY(r.text.startsWith(Q("The ingredient was NOT deleted.")));
        });
        app().browserTool("Delete");
        // The lists, the store's record count and the chosen ingredient's name must all be as they
        // were before the delete.
        QCOMPARE(browserNames(), (QStringList{Q("Apples"), Q("Beans")}));
        QCOMPARE(analyserNames(), (QStringList{Q("Apples"), Q("Beans")}));
        QCOMPARE(program().stores().ingredients().records.size(), std::size_t{2});
        QCOMPARE(browser()->panel()->text(Q("lblName")), Q("Beans"));
    }

    void aDeleteAgainstAFullDiskLeavesTheFileAsItWas() {
        saveTable({Agreeing("Apples"), Agreeing("Beans")});
        // The file's bytes are kept before the program starts, so the later check compares exact
        // bytes and not only the names the lists show.
        const std::string before = ingFile();
        startProgram();
        tool("StoredIngredients");
        chooseInBrowser("Beans");
        {
            // The size limit of 10 lasts only to the end of this block, so ingFile and the list
            // checks after it run without it.
            const testing::ScopedFileSizeLimit full(10);
            m_messages->expect(MsgAnswer::Yes, Titled("Delete?"));
            m_messages->expect(MsgAnswer::Ok, [](const MessageRequest& r) {
                QCOMPARE(r.title, Q("Disk Full"));
                QVERIFY(r.text.startsWith(Q("The ingredient was NOT deleted.")));
            });
            app().browserTool("Delete");
        }
        QCOMPARE(ingFile(), before);
        QCOMPARE(browserNames(), (QStringList{Q("Apples"), Q("Beans")}));
        QCOMPARE(analyserNames(), (QStringList{Q("Apples"), Q("Beans")}));
    }

    void browserDeletesTheOnlyRecord() {
        saveTable({Agreeing("Salt")});
        startProgram();
        tool("StoredIngredients");
        chooseInBrowser("Salt");
        // Answering No changes nothing. The second Delete, answered Yes, removes the only record
        // and leaves the lists empty and the file at zero bytes.
        m_messages->expect(MsgAnswer::No, Titled("Delete?"));
        app().browserTool("Delete");
        QCOMPARE(browserNames(), QStringList{Q("Salt")});
        m_messages->expect(MsgAnswer::Yes, Titled("Delete?"));
        app().browserTool("Delete");
        QCOMPARE(browserNames(), QStringList());
        QCOMPARE(analyserNames(), QStringList());
        QCOMPARE(ingFile(), std::string());
    }

    void deletingAnIngredientThatRecipesUseAsksAgainWithTheCount() {
        saveTable({Agreeing("Oats"), Agreeing("Milk")});
        RecipeStore recipes;
        for (const char* name : {"Porridge", "Muesli"}) {
            // Each recipe names "oats" in lower case, yet the warning counts 2 recipes using Oats,
            // so the count matches names regardless of case.
            QVERIFY(AppendRecipe(recipes, name, "2",
                                 {IngredientLine("oats", true, "1", "cup"), IngredientLine("Milk", true, "1", "cup")},
                                 "Cook.", folder()));
        }
        startProgram();
        tool("StoredIngredients");
        chooseInBrowser("Oats");
        m_messages->expect(MsgAnswer::Yes, Titled("Delete?"));
        // The second question comes only because recipes use the ingredient. Answering No to it
        // cancels the delete even after the first Yes.
        m_messages->expect(MsgAnswer::No, [](const MessageRequest& r) {
            QCOMPARE(r.text, Q("2 stored recipes use Oats. They will not show until an ingredient of that name is "
                               "stored again.\n\nDelete it anyway?"));
            QCOMPARE(r.buttons, MsgButtons::YesNo);
        });
        app().browserTool("Delete");
        // Milk is listed before Oats, although Oats was saved first: the list is in name order.
        QCOMPARE(browserNames(), (QStringList{Q("Milk"), Q("Oats")}));
        m_messages->expect(MsgAnswer::Yes, Titled("Delete?"));
        // Yes to both questions completes the delete.
        m_messages->expect(MsgAnswer::Yes, Titled("Delete?"));
        app().browserTool("Delete");
        QCOMPARE(browserNames(), QStringList{Q("Milk")});
    }
};

QTEST_MAIN(BrowserTest)
#include "browser_test.moc"
