// "Paste a Recipe": a recipe given as text, read into the table, its lines matched
// and checked, then used by the analyser through the same path as Add.
#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "analyser/AnalyserWindow.h"
#include "analyser/PasteDialog.h"
#include "data/DataStores.h"
#include "recipe/recipe_draft.h"
#include "store/ingredients.h"
#include "store/recipes.h"
#include "support/gui/GuiTest.h"
#include "support/gui/ListTexts.h"
#include "support/gui/Pantry.h"

using namespace quillamet;
using platform::MsgAnswer;
using testing::Q;
using testing::Titled;

namespace {

const QString kPancakes = Q(
    "Pancakes\n"
    "Serves 4\n"
    "\n"
    "2 cups flour\n"
    "1 1/2 cups milk\n"
    "2 large eggs, beaten\n"
    "For the topping:\n"
    "2 tbsp butter, melted\n"
    "\n"
    "Mix and fry.\n");

QString Cell(const QTableWidget* table, int row, int column) { return table->item(row, column)->text(); }

// In an open drop-down list, Down to the entry, then Enter.
void ChooseInList(QComboBox* box, int entry) {
    QAbstractItemView* list = box->view();
    for (int i = list->currentIndex().row(); i < entry; ++i) QTest::keyClick(list, Qt::Key_Down);
    for (int i = list->currentIndex().row(); i > entry; --i) QTest::keyClick(list, Qt::Key_Up);
    QTest::keyClick(list, Qt::Key_Return);
}

}  // namespace

class PasteTest final : public testing::ProgramTest {
    Q_OBJECT

    void startWithPantry(bool bundled = false) {
        saveTable(testing::Pantry());
        QVERIFY(app().start(bundled));
        tool("NewRecipe");
    }

    // Presses Cancel on the dialog's progress of that name as soon as the window is
    // answered while the work runs; `cancelled` says whether it was there to press.
    static void CancelProgressOnceShown(QWidget& dialog, const QString& name, bool& cancelled) {
        QTimer::singleShot(0, &dialog, [&dialog, name, &cancelled] {
            if (auto* progress = dialog.findChild<QProgressDialog*>(name)) {
                progress->cancel();
                cancelled = true;
            }
        });
    }

    // Opens the dialog from the analyser's bar; `act` works it while it is open.
    void paste(std::function<void(analyser::PasteDialog&)> act) {
        m_dialogs->expect([act](QDialog& dialog) {
            auto* paste = qobject_cast<analyser::PasteDialog*>(&dialog);
            QVERIFY(paste != nullptr);
            act(*paste);
        });
        app().analyserTool("Paste");
    }

private slots:
    // Read again after the cook's choices: a line whose text did not change keeps its
    // ingredient and its Skip; a changed line is read and matched afresh.
    void readAgainKeepsTheChoicesOfUnchangedLines() {
        startWithPantry();
        paste([](analyser::PasteDialog& dialog) {
            dialog.textBox()->setPlainText(Q("Cake\n\n2 cups flour\n1 cup sugar\n1 cup milk\n"));
            dialog.readText();
            dialog.chooseIngredient(0, "Sugar");  // the cook's own choice, against the match
            dialog.toggleSkip(2);
            QCOMPARE(Cell(dialog.table(), 0, 3), Q("Sugar"));
            dialog.textBox()->setPlainText(Q("Cake\n\n2 cups flour\n1 cup butter\n1 cup milk\n"));
            dialog.readText();
            QCOMPARE(Cell(dialog.table(), 0, 3), Q("Sugar"));
            QCOMPARE(Cell(dialog.table(), 1, 3), Q("Butter"));
            QCOMPARE(dialog.state(2), std::optional(LineState::Skipped));
            dialog.reject();
        });
    }

    // A row is corrected in place by keys: the ingredient from its drop-down, the
    // quantity typed, the measure from the ingredient's own; Read again keeps them.
    void aRowIsEditedInPlace() {
        startWithPantry();
        paste([this](analyser::PasteDialog& dialog) {
            dialog.textBox()->setPlainText(Q("Cake\n\n2 cups flour\n1 cup white sugar\n"));
            dialog.readText();
            QTableWidget* table = dialog.table();
            table->setFocus();
            // The ingredient: F2 opens the drop-down with the cook's ingredients the line
            // may mean and the search; Down and Enter choose.
            table->setCurrentCell(1, 3);
            QTest::keyClick(table, Qt::Key_F2);
            auto* choices = table->findChild<QComboBox*>(Q("cboRowIngredient"));
            QVERIFY(choices != nullptr);
            QTRY_VERIFY(choices->view()->isVisible());
            QCOMPARE(choices->itemText(choices->count() - 1), Q("Search the ingredient list…"));
            const int sugar = choices->findText(Q("Sugar"));
            QVERIFY(sugar >= 0);
            ChooseInList(choices, sugar);
            QTRY_COMPARE_WITH_TIMEOUT(dialog.state(1), std::optional(LineState::Ready), 2000);  // the cook's choice decides
            QCOMPARE(Cell(table, 1, 3), Q("Sugar"));

            // The quantity: typed as a recipe prints it.
            table->setCurrentCell(0, 1);
            QTest::keyClick(table, Qt::Key_F2);
            auto* quantity = table->findChild<QLineEdit*>(Q("txtRowQuantity"));
            QVERIFY(quantity != nullptr);
            QTest::keyClicks(quantity, Q("2½"));
            QTest::keyClick(quantity, Qt::Key_Return);
            QTRY_COMPARE(Cell(table, 0, 1), Q("2 1/2"));
            // Text that is no quantity is told and changes nothing.
            m_messages->expect(MsgAnswer::Ok, Titled("Not a Quantity"));
            dialog.setQuantity(0, Q("lots"));
            QCOMPARE(Cell(table, 0, 1), Q("2 1/2"));

            // The measure: one the ingredient offers.
            table->setCurrentCell(0, 2);
            QTest::keyClick(table, Qt::Key_F2);
            auto* measures = table->findChild<QComboBox*>(Q("cboRowMeasure"));
            QVERIFY(measures != nullptr);
            QTRY_VERIFY(measures->view()->isVisible());
            QVERIFY(measures->findText(Q("g")) >= 0);
            ChooseInList(measures, measures->findText(Q("g")));
            QTRY_COMPARE(Cell(table, 0, 2), Q("g"));

            // Read again: the lines did not change, nor do the cook's corrections.
            dialog.readText();
            QCOMPARE(Cell(table, 0, 1), Q("2 1/2"));
            QCOMPARE(Cell(table, 0, 2), Q("g"));
            QCOMPARE(Cell(table, 1, 3), Q("Sugar"));
            dialog.reject();
        });
    }

    // A file that is no text is refused with a word before anything is filled in.
    void aFileThatIsNoTextIsRefused() {
        startWithPantry();
        const std::filesystem::path picture = folder() / "cake.png";
        {
            std::ofstream out(picture, std::ios::binary);
            out << std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\x01\0", 20);
        }
        paste([this, picture](analyser::PasteDialog& dialog) {
            m_messages->expect(MsgAnswer::Ok, [](const platform::MessageRequest& r) {
                QCOMPARE(r.title, Q("Not a Text File"));
                QVERIFY(r.text.contains(Q("NUL bytes")));
            });
            QVERIFY(!dialog.readFile(QString::fromStdString(picture.string())));
            QVERIFY(dialog.textBox()->toPlainText().isEmpty());
            QCOMPARE(dialog.table()->rowCount(), 0);
            dialog.reject();
        });
    }

    // A title with letters the recipe file lacks keeps the rest, written plainly, and
    // the window says so; a plain title says nothing.
    void aTitlesForeignLettersAreWrittenPlainly() {
        startWithPantry();
        paste([](analyser::PasteDialog& dialog) {
            auto* note = dialog.findChild<QLabel*>(Q("lblTitleNote"));
            QVERIFY(note != nullptr);
            dialog.textBox()->setPlainText(Q("\u010Cevapi s \u0142ososiem\n\n1 cup milk\n"));
            dialog.findChild<QPushButton*>(Q("cmdRead"))->click();
            QCOMPARE(dialog.titleBox()->text(), Q("Cevapi s lososiem"));
            QVERIFY(!note->isHidden());
            dialog.textBox()->setPlainText(kPancakes);
            dialog.findChild<QPushButton*>(Q("cmdRead"))->click();
            QVERIFY(note->isHidden());
            dialog.reject();
        });
    }

    // Pasted, used and saved, the recipe file holds the same bytes as the recipe
    // composed by hand.
    void aPastedRecipeSavesAsTheSameRecipeComposedByHand() {
        startWithPantry();
        paste([](analyser::PasteDialog& dialog) {
            dialog.textBox()->setPlainText(kPancakes);
            dialog.findChild<QPushButton*>(Q("cmdRead"))->click();
            QTableWidget* table = dialog.table();
            QCOMPARE(table->rowCount(), 5);
            QCOMPARE(dialog.titleBox()->text(), Q("Pancakes"));
            const QStringList ingredients{Q("Flour"), Q("Milk"), Q("Eggs"), QString(), Q("Butter")};
            for (int row = 0; row < 5; ++row) {
                QCOMPARE(Cell(table, row, 3), ingredients[row]);
                if (row != 3) QCOMPARE(dialog.state(row), std::optional<LineState>(LineState::Ready));
            }
            QCOMPARE(Cell(table, 1, 1), Q("1 1/2"));
            QCOMPARE(Cell(table, 2, 2), Q("large"));
            QCOMPARE(Cell(table, 3, 4), Q("sub-heading"));
            dialog.findChild<QPushButton*>(Q("cmdUse"))->click();
        });
        QCOMPARE(m_dialogs->opened(), QStringList{Q("PasteFrm")});
        QVERIFY(!analyser().RecipeSaved());  // for the cook to check and save
        QCOMPARE(analyser().lines().stored().size(), std::size_t(6));  // four lines, a spacer and the heading
        QCOMPARE(app().fileBytes("Recipe.Dat").find("Pancakes"), std::string::npos);  // nothing written yet
        app().analyserTool("Save");
        QVERIFY(analyser().RecipeSaved());
        const std::string pasted = app().fileBytes("Recipe.Dat");

        // The companion's analyse puts the same text together through the same core
        // path: the recipe it works out is stored as the same bytes.
        {
            const TextRecipe recipe = ReadRecipeText(RecipeFileText(kPancakes.toStdString()));
            const FoodFinder finder(SortedIngredientNames(app().program().stores().ingredients()), nullptr);
            const TakenRecipe taken =
                TakenAsRead(recipe, PlanLines(recipe, finder, app().program().stores().ingredients()));
            RecipeDraft draft;
            QCOMPARE(draft.TakeTextRecipe(taken, app().program().stores().ingredients()), std::size_t(0));
            const RecipeToStore stored = draft.ToStore();
            const std::string built = BuildRecipe(stored.name, stored.servings, stored.lines, stored.directions);
            QCOMPARE(pasted, built + "\r\n");  // the file's only recipe, and the file's line end
        }

        // The same recipe by hand, in a folder of its own.
        renewApp();
        startWithPantry();
        app().setRecipeName(Q("Pancakes"));
        app().setServingsPosition(13);  // 4 servings
        app().pressOk();
        for (const auto& [name, whole, step, measure] :
             {std::tuple{"Flour", 2, 0, "cup"}, std::tuple{"Milk", 1, 5, "cup"}, std::tuple{"Eggs", 2, 0, "large"}}) {
            app().chooseIngredient(name);
            app().setQuantity(whole, step);
            app().chooseMeasure(Q(measure));
            app().pressAdd();
        }
        analyser().AddSubHeading("For the topping");
        app().chooseIngredient("Butter");
        app().setQuantity(2, 0);
        app().chooseMeasure(Q("tbs"));
        app().pressAdd();
        app().setDirections(Q("Mix and fry."));
        app().analyserTool("Save");
        QCOMPARE(app().fileBytes("Recipe.Dat"), pasted);
    }

    // Use asks before the recipe in progress is replaced; No keeps both.
    void unsavedWorkIsAskedAboutFirst() {
        startWithPantry();
        app().setRecipeName(Q("Soup"));
        paste([this](analyser::PasteDialog& dialog) {
            dialog.textBox()->setPlainText(kPancakes);
            dialog.readText();
            m_messages->expect(MsgAnswer::No, Titled("Recipe Not Saved"));
            dialog.use();
            QVERIFY(dialog.QDialog::result() != QDialog::Accepted);  // still open for the cook
            dialog.reject();
        });
        QCOMPARE(analyser().findChild<QLineEdit*>(Q("NameTxt"))->text(), Q("Soup"));
        QVERIFY(analyser().lines().stored().empty());
    }

    // Every state a line can be in, shown in the table; a food no stored ingredient
    // fits is suggested from the food table and taken into the ingredient list.
    void linesThatAreNotReadyAndAFoodTakenFromTheTable() {
        startWithPantry(/*bundled=*/true);
        paste([this](analyser::PasteDialog& dialog) {
            dialog.textBox()->setPlainText(Q("Odd Bits\n"
                                             "2 cups flour\n"
                                             "1 cup eggs\n"
                                             "salt and pepper\n"
                                             "2000 cups flour\n"
                                             "1 cup flour \u00AE\n"
                                             "1 cup quinoa, cooked\n"));
            dialog.readText();
            QCOMPARE(dialog.state(0), std::optional(LineState::Ready));
            QCOMPARE(dialog.state(1), std::optional(LineState::MeasureNotPossible));
            QCOMPARE(dialog.state(2), std::optional(LineState::QuantityNeeded));
            QCOMPARE(dialog.state(3), std::optional(LineState::QuantityTooLarge));
            QCOMPARE(dialog.state(4), std::optional(LineState::Ready));  // the "®" goes nowhere
            QCOMPARE(dialog.state(5), std::optional(LineState::ChooseIngredient));
            QVERIFY(Cell(dialog.table(), 5, 3).startsWith(Q("food table: ")));
            dialog.table()->setCurrentCell(5, 0);
            auto* take = dialog.findChild<QPushButton*>(Q("cmdTake"));
            QVERIFY(take->isEnabled());
            m_messages->expect(MsgAnswer::Ok, Titled("Ingredient Added"));
            take->click();
            QCOMPARE(dialog.state(5), std::optional(LineState::Ready));
            QVERIFY(!Cell(dialog.table(), 5, 3).startsWith(Q("food table: ")));
            // Skipped lines stay out of the recipe.
            dialog.table()->setCurrentCell(0, 0);
            dialog.findChild<QPushButton*>(Q("cmdSkip"))->click();
            QCOMPARE(dialog.state(0), std::optional(LineState::Skipped));
            // Directions the recipe file cannot hold are told before anything is used.
            auto* directions = dialog.findChild<QPlainTextEdit*>(Q("txtDirections"));
            directions->setPlainText(Q("Cook \u2192 serve."));
            m_messages->expect(MsgAnswer::Ok, Titled("Character Not Allowed"));
            dialog.use();
            QVERIFY(dialog.QDialog::result() != QDialog::Accepted);
            directions->setPlainText(Q("Cook, then serve."));
            dialog.use();
        });
        // The food is stored (Ing.dat written at once) and the two ready lines used.
        QCOMPARE(app().program().stores().ingredients().records.size(), testing::Pantry().size() + 1);
        QCOMPARE(analyser().lines().stored().size(), std::size_t(2));
    }

    // Another program changes the ingredients while the window is open: read again,
    // the rows are planned anew, so a row whose ingredient went asks for one and Use
    // takes no line as it was.
    void rowsArePlannedAgainWhenTheIngredientsChange() {
        startWithPantry();
        paste([this](analyser::PasteDialog& dialog) {
            dialog.textBox()->setPlainText(Q("Cake\n\n2 cups flour\n1 cup milk\n"));
            dialog.readText();
            QCOMPARE(dialog.state(0), std::optional(LineState::Ready));
            std::vector<IngredientRecord> without;
            for (const IngredientRecord& r : testing::Pantry()) {
                if (r.TrimmedName() != "Flour") without.push_back(r);
            }
            saveTable(without);
            app().program().stores().LoadIngredients();
            QVERIFY(dialog.state(0) != std::optional(LineState::Ready));
            QCOMPARE(dialog.state(1), std::optional(LineState::Ready));
            dialog.use();
        });
        QCOMPARE(app().program().analyser()->lines().size(), std::size_t{1});
    }

    // A sub-heading the recipe file cannot hold is not ready, with the character
    // named; changed in place it is taken, and skipped it is left out.
    void aHeadingTheFileCannotHoldIsNotReadyUntilChanged() {
        startWithPantry();
        paste([](analyser::PasteDialog& dialog) {
            dialog.textBox()->setPlainText(Q("Cake\n\n2 cups flour\nFor the top \u2192 crust:\n1 cup milk\n"));
            dialog.readText();
            QVERIFY2(Cell(dialog.table(), 1, 4).contains(Q("not ready")), qPrintable(Cell(dialog.table(), 1, 4)));
            QVERIFY(Cell(dialog.table(), 1, 4).contains(QString::fromUtf8("\u2192")));
            dialog.table()->setCurrentCell(1, 0);
            dialog.table()->editItem(dialog.table()->item(1, 0));
            auto* box = dialog.table()->findChild<QLineEdit*>(Q("txtRowHeading"));
            QVERIFY(box != nullptr);
            box->selectAll();
            QTest::keyClicks(box, Q("For the top crust"));
            QTest::keyClick(box, Qt::Key_Return);
            QTRY_COMPARE(Cell(dialog.table(), 1, 4), Q("sub-heading"));
            dialog.use();
        });
        const std::vector<std::string>& shown = app().program().analyser()->lines().shown();
        QVERIFY(std::any_of(shown.begin(), shown.end(),
                            [](const std::string& line) { return line.find("For the top crust") != std::string::npos; }));
    }

    // A text past the limits is refused on Read with the limit named; the rows stay.
    void aTextPastTheLimitsIsRefusedOnRead() {
        startWithPantry();
        m_messages->expect(MsgAnswer::Ok, [](const platform::MessageRequest& box) {
            QCOMPARE(box.title, Q("Text Too Large"));
            QVERIFY2(box.text.contains(Q("up to 4,000 characters")), qPrintable(box.text));
        });
        paste([](analyser::PasteDialog& dialog) {
            dialog.textBox()->setPlainText(Q("Cake\n\n2 cups flour\n"));
            dialog.readText();
            QCOMPARE(dialog.table()->rowCount(), 1);
            dialog.textBox()->setPlainText(Q("Cake\n\n1 cup ") + QString(5000, QLatin1Char('x')));
            dialog.readText();
            QCOMPARE(dialog.table()->rowCount(), 1);
            dialog.reject();
        });
    }

    // A long Read shows its progress; Cancel leaves the rows, title and directions as
    // they were before it.
    void cancellingALongReadLeavesTheWindowAsItWas() {
        startWithPantry();
        analyser::PasteDialog::s_progressDelayMs = 0;
        paste([](analyser::PasteDialog& dialog) {
            dialog.textBox()->setPlainText(Q("Cake\n\n2 cups flour\n1 cup milk\n\nMix.\n"));
            dialog.readText();
            QCOMPARE(dialog.table()->rowCount(), 2);
            QString text = Q("Bread\n\n");
            for (int i = 0; i < 3000; ++i) text += Q("%1 cups flour\n").arg(i % 9 + 1);
            dialog.textBox()->setPlainText(text + Q("\nKnead.\n"));
            bool cancelled = false;
            CancelProgressOnceShown(dialog, Q("ReadProgress"), cancelled);
            dialog.readText();
            QVERIFY(cancelled);
            QCOMPARE(dialog.table()->rowCount(), 2);
            QCOMPARE(Cell(dialog.table(), 0, 0), Q("2 cups flour"));
            dialog.reject();
        });
        analyser::PasteDialog::s_progressDelayMs = 500;
    }

    // A sure food's drop-down offers its near kin among the ingredients as stored now:
    // one stored while the window is open is offered too.
    void aSureFoodOffersItsKinAsStoredNow() {
        startWithPantry();
        paste([this](analyser::PasteDialog& dialog) {
            dialog.textBox()->setPlainText(Q("Cake\n\n2 tbsp butter\n"));
            dialog.readText();
            QCOMPARE(dialog.state(0), std::optional(LineState::Ready));
            const auto offered = [&dialog, this] {
                QTableWidget* table = dialog.table();
                table->setFocus();
                table->setCurrentCell(0, 3);
                QTest::keyClick(table, Qt::Key_F2);
                auto* choices = table->findChild<QComboBox*>(Q("cboRowIngredient"));
                QStringList texts;
                if (choices == nullptr) return texts;
                for (int i = 0; i < choices->count(); ++i) texts << choices->itemText(i);
                QTest::keyClick(choices, Qt::Key_Escape);
                QTest::keyClick(table, Qt::Key_Escape);
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the closed drop-down goes
                return texts;
            };
            QVERIFY(!offered().contains(Q("Butter, whipped")));
            QVERIFY(app().program().stores().AppendIngredient(testing::Record("Butter, whipped", 1, "tbs", 9.4f, "g",
                                                                               {.fat = 7.6f, .calories = 67})).ok());
            QVERIFY(offered().contains(Q("Butter, whipped")));
            dialog.reject();
        });
    }

    // Use checks the rows with progress; Cancel there keeps the window open with every
    // row shown, and takes nothing into the analyser.
    void cancellingUsesCheckKeepsTheRows() {
        startWithPantry();
        analyser::AnalyserWindow* window = app().program().analyser();
        const std::vector<std::string> before = window->lines().stored();
        paste([&before, window](analyser::PasteDialog& dialog) {
            QString text = Q("Bread\n\n");
            for (int i = 0; i < 2000; ++i) text += Q("%1 cups flour\n").arg(i % 9 + 1);
            dialog.textBox()->setPlainText(text + Q("\nKnead.\n"));
            dialog.readText();
            QCOMPARE(dialog.table()->rowCount(), 2000);
            analyser::PasteDialog::s_progressDelayMs = 0;
            bool cancelled = false;
            CancelProgressOnceShown(dialog, Q("CheckProgress"), cancelled);
            dialog.use();
            analyser::PasteDialog::s_progressDelayMs = 500;
            QVERIFY(cancelled);
            QVERIFY(dialog.isVisible());
            QCOMPARE(dialog.table()->rowCount(), 2000);
            QCOMPARE(Cell(dialog.table(), 1999, 0), Q("2 cups flour"));
            QCOMPARE(window->lines().stored(), before);
            dialog.reject();
        });
        QCOMPARE(window->lines().stored(), before);
    }

    // A long Use shows its progress; Cancel leaves the analyser's recipe as it was.
    void cancellingALongUseLeavesTheAnalyserAsItWas() {
        startWithPantry();
        paste([](analyser::PasteDialog& dialog) {
            dialog.textBox()->setPlainText(Q("Cake\n\n2 cups flour\n1 cup milk\n"));
            dialog.readText();
            dialog.use();
        });
        analyser::AnalyserWindow* window = app().program().analyser();
        const std::vector<std::string> before = window->lines().stored();
        QCOMPARE(before.size(), std::size_t{2});
        TakenRecipe longer;
        longer.name = "Bread";
        TakenRecipe::Line line;
        line.plan.state = LineState::Ready;
        line.plan.ingredient = "Flour";
        line.plan.measure = "cup";
        StoredStep one;
        one.whole = 1;
        one.value = 1;
        one.text = "1";
        line.plan.step = one;
        for (int i = 0; i < 600; ++i) longer.lines.push_back(line);
        analyser::AnalyserWindow::s_progressDelayMs = 0;
        bool cancelled = false;
        QTimer::singleShot(0, window, [window, &cancelled] {
            for (QProgressDialog* progress : window->window()->findChildren<QProgressDialog*>(Q("UseProgress"))) {
                progress->cancel();
                cancelled = true;
            }
        });
        window->useTextRecipe(longer);
        analyser::AnalyserWindow::s_progressDelayMs = 500;
        QVERIFY(cancelled);
        QCOMPARE(window->lines().stored(), before);
        QCOMPARE(window->draft().Name(), std::string("Cake"));
        // Not cancelled, the longer recipe is taken whole.
        window->useTextRecipe(longer);
        QCOMPARE(window->lines().size(), std::size_t{600});
    }
};

QTEST_MAIN(PasteTest)
#include "paste_test.moc"
