// The recipe analyser on its real widgets, headless, through the message and dialog
// seams, with a small ingredient file.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <filesystem>

#include "analyser/AnalyserDialogs.h"
#include "analyser/AnalyserWindow.h"
#include "analyser/SearchDialog.h"
#include "controls/FactsPanel.h"
#include "controls/QuantityEntry.h"
#include "data/DataStores.h"
#include "nutrition/facts.h"
#include "recipe/stored_recipe.h"
#include "platform/CommandBar.h"
#include "platform/Help.h"
#include "store/recipes.h"
#include "platform/TextEdge.h"
#include "store/recipe_format.h"
#include "support/gui/FileSizeLimit.h"
#include "support/gui/GuiTest.h"
#include "support/gui/ListTexts.h"
#include "support/records.h"
#include "support/temp_dir.h"

using namespace quillamet;
using analyser::AnalyserWindow;
using platform::MsgAnswer;
using platform::MsgIcon;
using testing::Q;

namespace {

// Per cup: 2 g fat, 80 g carbohydrate, 12 g protein; per 50 g egg its own measure.
std::vector<IngredientRecord> Fixture() {
    // Seven records: three of them (Apple pie, Crab apple, PINEAPPLE) hold "apple" in differing
    // letter case, which the search test counts on for its three matches. Apple pie alone has a
    // weight of 0 and an empty weight unit.
    return {
        testing::Record("Flour", 1, "cup", 120, "g",
                        {.fat = 2, .satFat = 0.4f, .sodium = 4, .carb = 80, .fiber = 4, .protein = 12}),
        testing::Record("Egg", 1, "egg", 50, "g", {.fat = 5, .cholesterol = 186, .sodium = 70, .protein = 6}, true),
        testing::Record("Milk", 1, "cup", 244, "g", {.fat = 8, .sodium = 100, .carb = 12, .protein = 8}),
        testing::Record("Sugar", 1, "cup", 200, "g", {.carb = 200}),
        testing::Record("Apple pie", 1, "slice", 0, "", {.fat = 14, .carb = 43, .protein = 2}, true),
        testing::Record("Crab apple", 1, "cup", 110, "g", {.carb = 20}),
        testing::Record("PINEAPPLE", 1, "cup", 165, "g", {.carb = 22, .protein = 1}),
    };
}

// Reads one facts-panel label's text by its object name, such as lblCals or lblTCg.
QString Label(const AnalyserWindow& w, const char* name) { return w.panel()->text(Q(name)); }

}  // namespace

// Each slot starts from setUp, with the fixture's ingredients on file and the stores loaded, so
// its only recipes are the ones it appends or saves itself.
class AnalyserTest : public testing::WindowTest<AnalyserWindow> {
    Q_OBJECT

    // The fixture's ingredients on file, the stores loaded, the window shown.
    void setUp() override {
        // Runs before the ingredient file is written, since that file goes into folder().
        WindowTest::setUp();
        QVERIFY(testing::WriteIngredientFile(folder(), Fixture()));
        loadStores(Load::RecipeIndex);
        m_window = std::make_unique<AnalyserWindow>(*m_stores, *m_help);
        m_window->show();
    }

    AnalyserWindow& w() { return *m_window; }
    template <typename T>
    T* find(const char* name) {
        // A missing control stops the whole run through qFatal rather than handing a null pointer
        // to the checks that follow.
        T* found = m_window->findChild<T*>(Q(name));
        if (!found) qFatal("no control %s", name);
        return found;
    }
    // The recipe list's rows as text, top to bottom, as the user sees them.
    QStringList shownLines() { return testing::Texts(find<QListWidget>("R_IngLst")->model()); }
    std::string recipeFile() {
        // Read in binary so that the "\r\n" line ends survive and the comparisons are byte for
        // byte.
        std::ifstream in(folder() / "Recipe.Dat", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // An empty title accepts any title.
    void expectBox(const QString& title, MsgIcon icon, MsgAnswer answer = MsgAnswer::Ok,
                   const QString& text = QString()) {
        // The expectation is queued before the action that raises the box, and the queued answer
        // is what the code under test receives. The icon is always checked; the title and text are
        // checked only when they are given.
        m_messages->expect(answer, [title, icon, text](const platform::MessageRequest& r) {
            if (!title.isEmpty()) QCOMPARE(r.title, title);
            QCOMPARE(r.icon, icon);
            if (!text.isEmpty()) QCOMPARE(r.text, text);
        });
    }

    // A click on a button, which must be there to be clicked.
    void click(const char* name) {
        auto* button = find<QPushButton>(name);
        // Clicking a hidden or disabled button would pass silently without doing anything, so the
        // check fails with the button's name instead.
        QVERIFY2(button->isVisible() && button->isEnabled(), name);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Triggers the command-bar action of that name, as the toolbar would.
    void tool(const char* name) { w().CalcBar()->tool(Q(name))->trigger(); }
    // Opens the full list from the closed box, as a click on it does.
    void dropDown() {
        QTest::mouseClick(find<QComboBox>("IngLst2"), Qt::LeftButton);
        QVERIFY(w().IngLst()->isVisible());
    }
    // The user opens the full list, moves to a name and takes it with Enter.
    void choose(const char* name) {
        // Opens the list only when it is closed, so choose() also works while the list is already
        // open. The row comes from the stores' ingredient names, so the list's order must match
        // theirs.
        if (!w().IngLst()->isVisible()) dropDown();
        const int row = m_stores->ingredientNames()->rowOf(name);
        QVERIFY(row >= 0);
        w().IngLst()->setCurrentIndex(w().IngLst()->model()->index(row, 0));
        QTest::keyClick(w().IngLst(), Qt::Key_Return);
    }
    // A click on a shown line of the recipe: its line dialog opens.
    void clickLine(int row) {
        auto* list = find<QListWidget>("R_IngLst");
        QVERIFY(row < list->count());
        // Scrolling first puts the row inside the viewport, so the click at its rectangle's centre
        // lands on it.
        list->scrollToItem(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }
    void openSearch() { QTest::mouseClick(find<QLabel>("SearchLbl"), Qt::LeftButton); }
    static void pressSearch(analyser::SearchDialog& dialog) {
        QTest::mouseClick(dialog.findChild<QPushButton*>(Q("SearchCmd")), Qt::LeftButton);
    }
    static void clickResult(analyser::SearchDialog& dialog, int row) {
        QListWidget* list = dialog.results();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }
    // The quantity form is switched before stepping, so the same steps read differently.
    // quantity(1, 5) gives "1 1/2", and with decimals it gives "1.5", as the lines at 395 and 464
    // show.
    void quantity(int whole, int fractionIndex, bool decimals = false) {
        controls::QuantityEntry* q = w().quantityEntry();
        if (decimals) q->chooseMode(QuantityMode::Decimals);
        q->stepWhole(whole);
        q->stepFraction(fractionIndex);
    }
    void measure(const char* name) {
        auto* list = find<QComboBox>("MeasureLst");
        // Picks the measure by exact text; a measure that is not offered fails the test instead of
        // silently keeping the old one.
        const int i = list->findText(Q(name));
        QVERIFY(i >= 0);
        list->setCurrentIndex(i);
    }
    // The same order a user follows: ingredient, quantity, measure, then Add. The unit defaults to
    // cup.
    void addLine(const char* name, int whole, int fractionIndex = 0, const char* unit = "cup") {
        choose(name);
        quantity(whole, fractionIndex);
        measure(unit);
        click("Addcmd");
    }
    // The servings scroll bar runs in negative values, so a position p is set as -p; the reading
    // at 833 negates it back. In these tests, position 13 shows "4", 11 shows "2" and 3 shows
    // "1/3".
    void servings(int position) { w().ServingsVs()->setValue(-position); }
    void name(const char* text) { find<QLineEdit>("NameTxt")->setText(Q(text)); }
    void directions(const char* text) { find<QPlainTextEdit>("DirectionsTxt")->setPlainText(Q(text)); }
    QString status() { return find<QLabel>("StatusLbl")->text(); }

private slots:
    void composesAndSavesTheTypicalRecipe() {
        name("Pancakes");
        addLine("Flour", 1, 5);  // 1 1/2 cup
        QCOMPARE(shownLines(), QStringList{Q("1 1/2  cup     Flour")});
        QCOMPARE(w().lines().stored().front(), IngredientLine("Flour", true, "1 1/2", "cup"));
        // For 1 1/2 cups of flour: fat is 1.5 × 2 g = 3 g, so 27 calories; carbohydrate is 1.5 ×
        // 80 g = 120 g; protein is 1.5 × 12 g = 18 g.
        QCOMPARE(Label(w(), "lblCals"), Q("579"));  // 27 + 4 × 120 + 4 × 18
        QCOMPARE(status(), Q("Changes not Saved"));

        servings(13);
        QCOMPARE(find<QLabel>("ServingsLbl")->text(), Q("4"));
        QCOMPARE(Label(w(), "lblCals"), Q("579"));  // per 1 serving until OK
        QVERIFY(find<QLabel>("LblPress")->isVisible());
        // OK applies the pending four servings and hides the reminder. From then on the label is
        // per serving: 579 / 4 = 144.75, shown as 145; fat calories 27 / 4 = 6.75, shown as 7; fat
        // 3 / 4 = 0.75 g, shown as 0.8g; carbohydrate 120 / 4 = 30g; protein 18 / 4 = 4.5g.
        QTest::mouseClick(find<QPushButton>("OkCmd"), Qt::LeftButton);
        QVERIFY(!find<QLabel>("LblPress")->isVisible());
        QCOMPARE(Label(w(), "lblCals"), Q("145"));
        QCOMPARE(Label(w(), "lblFCals"), Q("7"));
        QCOMPARE(Label(w(), "lblFg"), Q("0.8g"));
        QCOMPARE(Label(w(), "lblTCg"), Q("30g"));
        QCOMPARE(Label(w(), "lblPg"), Q("4.5g"));
        QCOMPARE(Label(w(), "lbl1M"), Q("Makes 4 servings"));
        QVERIFY(!find<QLabel>("Label24")->text().isEmpty());

        directions("Mix and fry.");
        tool("Save");
        // The file must equal BuildRecipe's text for the same name, servings, lines and
        // directions, followed by one "\r\n".
        QCOMPARE(recipeFile(), BuildRecipe("Pancakes", "4", {IngredientLine("Flour", true, "1 1/2", "cup")},
                                           "Mix and fry.") +
                                   "\r\n");
        QCOMPARE(status(), Q("Changes Saved"));
        QCOMPARE(testing::Texts(m_stores->recipeNames()), QStringList{Q("Pancakes")});
        QVERIFY(!w().hasUnsavedWork());
        QCOMPARE(shownLines().size(), 1);  // the recipe stays after a save
    }

    // The food's own units after the standard measures: a line in one is stored in
    // grams, and the label is the one the same grams give.
    void theFoodsOwnUnitsAreOfferedAndStoredInGrams() {
        const IngredientRecord onion = testing::Record("Onion", 1, "cup", 160, "g",
                                                       {.fat = 0.2f, .sodium = 6, .carb = 15, .fiber = 2.7f,
                                                        .protein = 1.8f, .calories = 64});
        // Four household weights. The expected offer below is the last three, each name cut at its
        // parenthesis and given its grams, so the chopped-cup weight does not appear in that tail.
        const std::vector<HouseholdWeight> weights{
            {1, "cup, chopped", 160}, {1, "large", 150}, {1, "slice, large (1/4\" thick)", 38}, {1, "medium (2-1/2\" dia)", 110}};
        QVERIFY(m_stores->AppendIngredient(onion, &weights).ok());
        choose("Onion");
        const QStringList offered = testing::Texts(find<QComboBox>("MeasureLst")->model());
        QVERIFY2(offered.size() > 3 && offered.mid(offered.size() - 3) ==
                                           (QStringList{Q("large (150 g)"), Q("slice, large (38 g)"), Q("medium (110 g)")}),
                 qPrintable(offered.join(Q(" | "))));
        QVERIFY(offered.contains(Q("cup")) && offered.contains(Q("g")));
        // Two of the 110 g "medium" unit make 2 × 110 = 220, stored as "220" in g. The unit's own
        // name is not kept on the line.
        quantity(2, 0);
        measure("medium (110 g)");
        click("Addcmd");
        QCOMPARE(w().lines().stored().back(), IngredientLine("Onion", true, "220", "g"));
        QCOMPARE(shownLines(), QStringList{Q("220  g     Onion")});
        const QString calories = Label(w(), "lblCals");

        // The same grams by hand give the same label; the file holds only "g".
        expectBox(Q("Recipe Not Saved"), MsgIcon::Question, MsgAnswer::Yes);
        tool("Start");
        addLine("Onion", 220, 0, "g");
        QCOMPARE(Label(w(), "lblCals"), calories);
        name("Onion soup");
        directions("Simmer.");
        tool("Save");
        // The saved file holds the gram figure and not the household unit's name.
        QVERIFY(recipeFile().find("220") != std::string::npos);
        QVERIFY(recipeFile().find("medium") == std::string::npos);
    }

    void lineFormsFollowTheMeasureAndTheQuantityForm() {
        // In the food's own unit "egg", the line shows no ingredient name ("2  egg"); in g it does
        // ("2  g     Egg").
        addLine("Egg", 2, 0, "egg");
        addLine("Egg", 2, 0, "g");
        choose("Flour");
        // The flag in IngredientLine follows the quantity form: true for the fraction entry at
        // 397, false here for decimals.
        quantity(1, 5, /*decimals=*/true);
        measure("cup");
        click("Addcmd");
        QCOMPARE(shownLines(), (QStringList{Q("2  egg"), Q("2  g     Egg"), Q("1.5  cup     Flour")}));
        QCOMPARE(w().lines().stored().back(), IngredientLine("Flour", false, "1.5", "cup"));
    }

    void addRefusesWithoutAChoiceOrAQuantity() {
        expectBox(Q("Nothing Selected"), MsgIcon::Exclamation);
        // With nothing chosen, Add refuses with an exclamation box and adds no line.
        click("Addcmd");
        // Enter in the open list with no row chosen leaves it open; Add still refuses.
        dropDown();
        QTest::keyClick(w().IngLst(), Qt::Key_Return);
        QVERIFY(w().IngLst()->isVisible());
        expectBox(Q("Nothing Selected"), MsgIcon::Exclamation);
        click("Addcmd");

        choose("Milk");
        QVERIFY(!w().IngLst()->isVisible());
        expectBox(Q("* * * * Error * * * *"), MsgIcon::Exclamation, MsgAnswer::Ok, Q("You must enter a quantity."));
        // A chosen ingredient with no quantity gets the error box; the quantity is entered after
        // it.
        click("Addcmd");
        quantity(1, 0);
        click("Addcmd");
        // A successful Add clears the choice, so Add again without choosing refuses.
        expectBox(Q("Nothing Selected"), MsgIcon::Exclamation);  // a second Add needs a new choice
        click("Addcmd");
        QCOMPARE(shownLines().size(), 1);
    }

    // The checks run in a fixed order: the name first, then having no lines ("Strange Recipe"),
    // then the missing directions. Yes to "No Directions?" goes back without saving; only No lets
    // the save go ahead.
    void saveChecksInTheirOrder() {
        expectBox(Q("No Name"), MsgIcon::Exclamation, MsgAnswer::Ok, Q("Your recipe must have a name."));
        w().CalcBar_ToolClick(Q("save"));  // the handler ignores the case of a tool's name
        name("Tea");
        expectBox(Q("Strange Recipe"), MsgIcon::Stop);
        tool("Save");
        addLine("Milk", 1);
        expectBox(Q("No Directions?"), MsgIcon::Question, MsgAnswer::Yes);
        tool("Save");
        QVERIFY(m_stores->recipes().RecipeIndex.empty());
        expectBox(Q("No Directions?"), MsgIcon::Question, MsgAnswer::No);
        tool("Save");
        QCOMPARE(m_stores->recipes().RecipeIndex.size(), std::size_t(1));
        QCOMPARE(status(), Q("Changes Saved"));
    }

    void nameConflictReplaceChangeAndCancel() {
        // The stored "pancakes" is lower case, so the typed "Pancakes" still conflicts: names are
        // compared regardless of case.
        QVERIFY(m_stores->AppendRecipe("pancakes", "2", {IngredientLine("Milk", true, "1", "cup")}, "Old.").ok());
        QVERIFY(m_stores->AppendRecipe("Waffles", "2", {IngredientLine("Milk", true, "1", "cup")}, "Old.").ok());
        name("Pancakes");
        addLine("Flour", 1);
        directions("New.");

        // Cancel stops the save; a later OK only applies the servings.
        m_dialogs->expect([](QDialog& d) {
            QCOMPARE(d.objectName(), Q("SameFrm"));
            QCOMPARE(d.windowTitle(), Q("Name Conflict"));
            QCOMPARE(d.findChild<QLabel*>(Q("TopLbl"))->text(), Q("Pancakes is already saved."));
            d.findChild<QPushButton*>(Q("CancelCmd"))->click();
        });
        tool("Save");
        QCOMPARE(m_stores->recipes().RecipeIndex.size(), std::size_t(2));
        // After a cancelled save, OK does not raise the conflict dialog again.
        click("OkCmd");  // no dialog expected

        // Change To: a name that is stored as well is refused in the dialog; then a new one.
        m_dialogs->expect([this](QDialog& d) {
            auto* box = d.findChild<QLineEdit*>(Q("NameTxt"));
            // "waffles" matches the stored "Waffles" regardless of case, so Change is refused and
            // the dialog stays open. The second name's outer spaces are trimmed, giving "Pancakes
            // 2".
            box->setText(Q("waffles"));
            expectBox(Q("Name Conflict"), MsgIcon::Exclamation);
            d.findChild<QPushButton*>(Q("ChangeCmd"))->click();
            QVERIFY(d.isVisible());
            box->setText(Q("  Pancakes 2 "));
            d.findChild<QPushButton*>(Q("ChangeCmd"))->click();
        });
        tool("Save");
        QCOMPARE(find<QLineEdit>("NameTxt")->text(), Q("Pancakes 2"));
        QVERIFY(m_stores->FindRecipeEntry("Pancakes 2") != nullptr);

        // Replace: the stored recipe differing only in case is the one replaced.
        name("Pancakes");
        // Replace stores the recipe under the name as typed ("Pancakes"), so the entry found as
        // "pancakes" now carries the new capital.
        m_dialogs->expect([](QDialog& d) { d.findChild<QPushButton*>(Q("ReplaceCmd"))->click(); });
        tool("Save");
        QCOMPARE(testing::Texts(m_stores->recipeNames()),
                 (QStringList{Q("Pancakes"), Q("Pancakes 2"), Q("Waffles")}));
        QCOMPARE(m_stores->FindRecipeEntry("pancakes")->Name, std::string("Pancakes"));
        QCOMPARE(status(), Q("Changes Saved"));
    }

    // Enter in the name conflict question cancels, from its first focus and from the
    // name box: the stored recipe is never replaced by a key pressed to get on.
    void conflictDialogEnterCancels() {
        // Runs once from the dialog's first focus and once from the name box. In both cases Enter
        // must end in Cancel.
        for (const bool inNameBox : {false, true}) {
            analyser::NameConflictDialog dialog(Q("Soup"), {});
            dialog.show();
            QApplication::setActiveWindow(&dialog);
            if (inNameBox) dialog.nameBox()->setFocus();
            QVERIFY(dialog.focusWidget() != nullptr);
            QTest::keyClick(dialog.focusWidget(), Qt::Key_Return);
            QCOMPARE(dialog.choice(), analyser::NameConflictDialog::Choice::Cancel);
        }
    }

    void conflictDialogNameKeepsFiftyLetters() {
        // The answer is queued without a check, because the title is read from the records after
        // the cut to 50 letters.
        m_messages->expect(MsgAnswer::Ok);
        analyser::NameConflictDialog dialog(Q("Soup"), {});
        dialog.nameBox()->setText(QString(51, QLatin1Char('x')));
        QCOMPARE(dialog.nameBox()->text(), QString(50, QLatin1Char('x')));
        QCOMPARE(m_messages->records().back().request.title, Q("There's a Problem"));
    }

    void editingLinesInsertReplaceDelete() {
        addLine("Flour", 1);
        addLine("Milk", 1);
        addLine("Sugar", 1);
        m_dialogs->expect([](QDialog& d) {
            QCOMPARE(d.objectName(), Q("EditFrm"));
            QCOMPARE(d.findChild<QLabel*>(Q("DeleteLbl"))->text(), Q(" Press Delete to delete {1  cup     Flour}."));
            // Insert at row 0 puts the next added line after the clicked row: Egg lands at index
            // 1.
            d.findChild<QPushButton*>(Q("InsertCmd"))->click();
        });
        clickLine(0);
        addLine("Egg", 2, 0, "egg");
        QCOMPARE(shownLines(), (QStringList{Q("1  cup     Flour"), Q("2  egg"), Q("1  cup     Milk"),
                                           Q("1  cup     Sugar")}));

        // Before the edit, carbohydrate is 80 + 12 + 200 = 292 g (flour, milk, sugar; egg adds
        // none). Edit on Milk removes its 12 g at once, leaving 280g before anything is added.
        const QString carbsBefore = Label(w(), "lblTCg");
        m_dialogs->expect([](QDialog& d) { d.findChild<QPushButton*>(Q("EditCmd"))->click(); });
        clickLine(2);  // Milk replaced: its share goes at once
        QCOMPARE(Label(w(), "lblTCg"), Q("280g"));
        QVERIFY(carbsBefore != Label(w(), "lblTCg"));
        // The line added after Edit takes the replaced line's place, not the end of the list.
        addLine("Crab apple", 1);
        QCOMPARE(shownLines(), (QStringList{Q("1  cup     Flour"), Q("2  egg"), Q("1  cup     Crab apple"),
                                           Q("1  cup     Sugar")}));

        // Cancel leaves both the shown rows and the stored lines at four.
        m_dialogs->expect([](QDialog& d) { d.findChild<QPushButton*>(Q("CancelCmd"))->click(); });
        clickLine(0);
        QCOMPARE(shownLines().size(), 4);
        QCOMPARE(w().lines().stored().size(), std::size_t(4));
    }

    void deletingTheOnlyLineLeavesZeroShares() {
        addLine("Milk", 1);
        m_dialogs->expect([](QDialog& d) { d.findChild<QPushButton*>(Q("DeleteCmd"))->click(); });
        clickLine(0);
        QVERIFY(shownLines().isEmpty());
        // With no lines, the totals are empty and each percentage reads 0%; this guards the
        // percentages against dividing by a zero total.
        QCOMPARE(w().panel()->totals(), NutrientTotals{});
        QCOMPARE(Label(w(), "lblCals"), Q("0"));
        QCOMPARE(find<QLabel>("Label24")->text(), Q("0% calories from Fat"));
        QCOMPARE(find<QLabel>("Label23")->text(), Q("0% from Carbohydrates"));
        QCOMPARE(find<QLabel>("Label21")->text(), Q("0% from Protein"));
        QCOMPARE(status(), Q("Changes not Saved"));
    }

    void subHeadingsWithAndWithoutEarlierLines() {
        const auto heading = [this](const char* text) {
            m_dialogs->expect([text](QDialog& d) {
                QCOMPARE(d.objectName(), Q("SubHeadFrm"));
                d.findChild<QLineEdit*>(Q("SubHeadTxt"))->setText(Q(text));
                d.findChild<QPushButton*>(Q("DoneCmd"))->click();
            });
            tool("Heading");
        };
        // A heading on an empty recipe gets no spacer; one that follows earlier lines gets a " "
        // spacer row first, stored as SpacerLine.
        heading("Crust");
        QCOMPARE(shownLines(), QStringList{Q("Crust")});
        addLine("Flour", 1);
        heading("Topping");
        QCOMPARE(shownLines(), (QStringList{Q("Crust"), Q("1  cup     Flour"), Q(" "), Q("Topping")}));
        QCOMPARE(w().lines().stored()[2], SpacerLine());
        QCOMPARE(w().lines().stored()[3], SubHeadingLine("Topping"));

        // Over 50 letters: refused and emptied, the dialog stays.
        m_dialogs->expect([this](QDialog& d) {
            auto* box = d.findChild<QLineEdit*>(Q("SubHeadTxt"));
            expectBox(Q("Too many Letters"), MsgIcon::Exclamation, MsgAnswer::Ok, Q("Max length is 50."));
            // A 51-letter heading is refused with the box emptied, and the dialog stays open until
            // rejected, so no line is added.
            box->setText(QString(51, QLatin1Char('a')));
            QVERIFY(box->text().isEmpty());
            d.reject();
        });
        tool("Heading");
        QCOMPARE(shownLines().size(), 4);
    }

    void reminderBlinksUntilOk() {
        servings(3);
        QCOMPARE(find<QLabel>("ServingsLbl")->text(), Q("1/3"));
        // One third is held as 0.333.
        QCOMPARE(w().draft().CurrentServings(), 0.333f);
        auto* flash = find<QLabel>("FlashImg");
        QVERIFY(find<QTimer>("FlashTmr")->isActive());
        const bool first = flash->isVisible();
        // The reminder image toggles while the timer runs; the check waits up to 2 s for it to
        // flip either way.
        QTRY_COMPARE_WITH_TIMEOUT(flash->isVisible(), !first, 2000);
        click("OkCmd");
        QVERIFY(!find<QTimer>("FlashTmr")->isActive());
        QVERIFY(!flash->isVisible());
        // OK stops the blinking and applies the servings text as shown.
        QCOMPARE(w().draft().AppliedServingsText(), std::string("1/3"));
    }

    void aLineAddedBeforeOkIsDividedLikeTheOthers() {
        addLine("Flour", 1);
        servings(11);  // 2 servings, OK not pressed
        // The Add applies the pending two servings even though OK was not pressed. Both cups are
        // then divided: 2 × 80 g / 2 = 80g.
        addLine("Flour", 1);
        QCOMPARE(w().draft().AppliedServingsText(), std::string("2"));
        QCOMPARE(Label(w(), "lblTCg"), Q("80g"));  // two cups over two servings
    }

    void overlongNameIsCutAndTheRecipeKept() {
        addLine("Milk", 1);
        expectBox(Q("There's a Problem"), MsgIcon::Information);
        // A 51-character name is cut to its first 50 with an information box, and the recipe's
        // lines are kept.
        name("12345678901234567890123456789012345678901234567890X");
        QCOMPARE(find<QLineEdit>("NameTxt")->text(), Q("12345678901234567890123456789012345678901234567890"));
        QCOMPARE(shownLines().size(), 1);
    }

    void charactersTheRecipeFileCannotHoldAreRefused() {
        name("Brot");
        // A refused character puts the box back to its previous text, for the name and the
        // directions alike.
        expectBox(Q("Character Not Allowed"), MsgIcon::Exclamation);
        name("Weißbrot");  // ß ends a recipe in the file
        QCOMPARE(find<QLineEdit>("NameTxt")->text(), Q("Brot"));
        directions("Knead.");
        expectBox(Q("Character Not Allowed"), MsgIcon::Exclamation);
        directions("Knead \u4e00.");
        QCOMPARE(find<QPlainTextEdit>("DirectionsTxt")->toPlainText(), Q("Knead."));
    }

    void anIngredientWithAMarkInItsNameIsRefusedAtAdd() {
        // The stored name holds a byte the recipe file cannot carry; choosing it works, but Add
        // refuses it with a message that shows the name and mentions Rename.
        IngredientRecord marked = testing::Record("Wei\xDF" "brot", 1, "slice", 30, "g", {.carb = 15}, true);
        QVERIFY(m_stores->AppendIngredient(marked).ok());
        choose("Wei\xDF" "brot");
        quantity(1, 0);
        m_messages->expect(MsgAnswer::Ok, [](const platform::MessageRequest& r) {
            QCOMPARE(r.title, Q("Character Not Allowed"));
            QVERIFY(r.text.contains(Q("Weißbrot")));
            QVERIFY(r.text.contains(Q("Rename")));
        });
        click("Addcmd");
        // Nothing is added after the refusal.
        QVERIFY(shownLines().isEmpty());
    }

    void removingALineWhoseIngredientIsGoneTakesNothingElseOff() {
        addLine("Flour", 1);
        addLine("Sugar", 1);
        // Sugar leaves the store while its line stays in the recipe. Deleting that line must not
        // take another ingredient's share off: flour alone remains, with 80g carbohydrate and 12g
        // protein.
        QVERIFY(m_stores->RemoveIngredient("Sugar").ok());
        m_dialogs->expect([](QDialog& d) { d.findChild<QPushButton*>(Q("DeleteCmd"))->click(); });
        clickLine(1);
        QCOMPARE(Label(w(), "lblTCg"), Q("80g"));  // the flour alone
        QCOMPARE(Label(w(), "lblPg"), Q("12g"));
    }

    void aFailedSaveKeepsEverythingAndSaysSo() {
        name("Stew");
        addLine("Milk", 1);
        directions("Simmer.");
        // With the data folder gone the write fails. The stop box says so, and the status, the
        // index, the lines, the name and the unsaved flag all stay as they were.
        std::filesystem::remove_all(folder());  // the data folder is gone
        m_messages->expect(MsgAnswer::Ok, [](const platform::MessageRequest& r) {
            QCOMPARE(r.title, Q("Could Not Save"));
            QCOMPARE(r.icon, MsgIcon::Stop);
            QVERIFY(r.text.contains(Q("NOT saved")));
            QVERIFY(r.text.contains(Q("Recipe.Dat")));
        });
        tool("Save");
        QCOMPARE(status(), Q("Changes not Saved"));
        QVERIFY(m_stores->recipes().RecipeIndex.empty());
        QCOMPARE(shownLines().size(), 1);
        QCOMPARE(find<QLineEdit>("NameTxt")->text(), Q("Stew"));
        QVERIFY(w().hasUnsavedWork());
    }

    void aSaveAgainstAFullDiskLeavesTheFileAsItWas() {
        QVERIFY(m_stores->AppendRecipe("Tea", "1", {IngredientLine("Milk", true, "1", "cup")}, "Steep.").ok());
        const std::string before = recipeFile();
        name("Stew");
        addLine("Milk", 1);
        // 2000 letters of directions make the new file larger than the limit below, which only
        // lets the file grow 10 bytes past its current size.
        directions(QString(2000, QLatin1Char('x')).toLatin1().constData());
        {
            // The limit holds only inside this block, so the file is read back afterwards without
            // it; it must still match the earlier bytes exactly.
            const testing::ScopedFileSizeLimit full(before.size() + 10);
            m_messages->expect(MsgAnswer::Ok, [](const platform::MessageRequest& r) {
                QCOMPARE(r.title, Q("Disk Full"));
                QVERIFY(r.text.contains(Q("NOT saved")));
            });
            tool("Save");
        }
        QCOMPARE(recipeFile(), before);
        QCOMPARE(m_stores->recipes().RecipeIndex.size(), std::size_t(1));
        QCOMPARE(status(), Q("Changes not Saved"));
        QCOMPARE(shownLines().size(), 1);
        QCOMPARE(find<QPlainTextEdit>("DirectionsTxt")->toPlainText().size(), 2000);
    }

    void hostileTextInTheBoxes() {
        // A long paste: the name keeps its first 50 letters, the directions keep all.
        expectBox(Q("There's a Problem"), MsgIcon::Information);
        // A 10000-letter paste: the name keeps 50 letters, while the directions have no such cut.
        find<QLineEdit>("NameTxt")->setText(QString(10000, QLatin1Char('n')));
        QCOMPARE(find<QLineEdit>("NameTxt")->text().size(), 50);
        find<QPlainTextEdit>("DirectionsTxt")->setPlainText(QString(10000, QLatin1Char('d')));
        QCOMPARE(find<QPlainTextEdit>("DirectionsTxt")->toPlainText().size(), 10000);
        // Every mark of the recipe file is refused in the name, with the box as it was.
        find<QLineEdit>("NameTxt")->setText(Q("Soup"));
        // Each file mark is typed through its CP1252 form after "Soup"; every one is refused and
        // the box goes back to "Soup".
        for (const char mark : kRecipeMarks) {
            const QString typed = Q("Soup") + platform::FromCp1252(std::string(1, mark));
            expectBox(Q("Character Not Allowed"), MsgIcon::Exclamation);
            find<QLineEdit>("NameTxt")->setText(typed);
            QCOMPARE(find<QLineEdit>("NameTxt")->text(), Q("Soup"));
        }
        // Search words that the names cannot hold find nothing, without a fault.
        m_dialogs->expect([this](QDialog& d) {
            auto& search = static_cast<analyser::SearchDialog&>(d);
            // Three inputs the names cannot hold (a CJK character, number-like words, only
            // blanks), each expected to raise an information box with any title.
            for (const char* words : {"\u4e00", "1e309 NaN 0x10 -0", "   \t  "}) {
                search.wordBox()->setText(Q(words));
                expectBox(QString(), MsgIcon::Information);
                pressSearch(search);
            }
            d.reject();
        });
        openSearch();
    }

    void startOverAsksOnlyWhenWorkIsUnsaved() {
        // Nothing is unsaved yet, so no box is queued; a question here would find no expectation.
        tool("Start");  // nothing to lose: no question
        addLine("Milk", 1);
        // No keeps the recipe; Yes empties it and resets the servings to 1.
        expectBox(Q("Recipe Not Saved"), MsgIcon::Question, MsgAnswer::No);
        tool("Start");
        QCOMPARE(shownLines().size(), 1);
        expectBox(Q("Recipe Not Saved"), MsgIcon::Question, MsgAnswer::Yes);
        tool("Start");
        QVERIFY(shownLines().isEmpty());
        QCOMPARE(find<QLabel>("ServingsLbl")->text(), Q("1"));
    }

    void searchFindsAndHandsTheChoiceOver() {
        m_dialogs->expect([this](QDialog& d) {
            auto& search = static_cast<analyser::SearchDialog&>(d);
            QCOMPARE(d.windowTitle(), Q("Search"));
            QVERIFY(search.option(0)->isChecked());
            expectBox(Q("Unable to Search"), MsgIcon::Information);
            // An empty word box refuses the search.
            pressSearch(search);
            search.wordBox()->setText(Q("  apple   pie "));
            // The default option 0 finds the three names that contain "apple" regardless of case.
            // Option 1 narrows the result to Apple pie, the only name that holds both "apple" and
            // "pie".
            pressSearch(search);
            QCOMPARE(testing::Texts(search.results()->model()),
                     (QStringList{Q("Apple pie"), Q("Crab apple"), Q("PINEAPPLE")}));
            search.option(1)->click();
            pressSearch(search);
            QCOMPARE(testing::Texts(search.results()->model()), QStringList{Q("Apple pie")});
            search.wordBox()->setText(Q("zzz"));
            expectBox(Q("No match"), MsgIcon::Information, MsgAnswer::Ok, Q("No match was found."));
            pressSearch(search);
            // A search with no match keeps the result list shown, now empty.
            QVERIFY(search.results()->isVisible());  // stays shown, now empty
            QCOMPARE(search.results()->count(), 0);
            search.wordBox()->setText(Q("crab"));
            pressSearch(search);
            clickResult(search, 0);
        });
        openSearch();
        QVERIFY(find<QLineEdit>("R_IngLstText")->text().isEmpty());  // not yet: 10 ms later
        // QTRY waits for the delayed handover. The chosen name then fills the box and the
        // placeholder, and the measure list starts at the ingredient's first measure.
        QTRY_COMPARE(find<QLineEdit>("R_IngLstText")->text(), Q("Crab apple"));
        QCOMPARE(find<QComboBox>("IngLst2")->placeholderText(), Q("Crab apple"));
        QCOMPARE(find<QComboBox>("MeasureLst")->currentText(), Q("cup"));  // its own first measure
    }

    void openingAStoredRecipeForEditing() {
        const struct {
            const char* servings;
            int position;
            float current;
        } cases[] = {{"4", 13, 4.0f}, {"1/3", 3, 0.333f}};
        for (const auto& c : cases) {
            const std::string text =
                BuildRecipe("Cake", c.servings,
                            {IngredientLine("Flour", true, "1", "cup"), SubHeadingLine("Icing"),
                             IngredientLine("Sugar", false, "0.5", "cup")},
                            "Bake.\r\nCool.");
            // The stored recipe is rebuilt from the built text's part starting at its first marker
            // byte, against the current ingredients, to give the view the window opens.
            RecipeForEditing recipe{"Cake", RecomputeStoredRecipe(text.substr(text.find('\xA7')),
                                                                  m_stores->ingredients())};
            w().openStoredRecipe(recipe);
            QCOMPARE(-w().ServingsVs()->value(), c.position);
            QCOMPARE(find<QLabel>("ServingsLbl")->text(), Q(c.servings));
            QCOMPARE(w().draft().CurrentServings(), c.current);
            QCOMPARE(w().draft().AppliedServings(), recipe.view.servings);
            QCOMPARE(w().draft().Totals(m_stores->ingredients()), std::optional(recipe.view.handover.totals));
            QCOMPARE(Label(w(), "lblCals"), QString::fromStdString(recipe.view.panel.values.lblCals));
            QCOMPARE(find<QLineEdit>("NameTxt")->text(), Q("Cake"));
            QCOMPARE(shownLines().size(), 3);
            QCOMPARE(w().lines().stored(), recipe.view.storedLines);
            // The stored "\r\n" between the direction lines shows as "\n" in the box.
            QCOMPARE(find<QPlainTextEdit>("DirectionsTxt")->toPlainText(), Q("Bake.\nCool."));
            QVERIFY(!find<QLabel>("LblPress")->isVisible());
            QVERIFY(!find<QTimer>("FlashTmr")->isActive());
            // An opened recipe counts as saved, with no OK reminder and no blinking.
            QCOMPARE(status(), Q("Changes Saved"));
        }
    }
};

// Builds the test executable's main, which runs every private slot of AnalyserTest.
QTEST_MAIN(AnalyserTest)
#include "analyser_test.moc"
