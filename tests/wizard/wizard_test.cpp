// The ingredient wizard in the running program: the eleven steps walked by keys and
// buttons, Finish with its questions, storing and replacing, editing a stored
// ingredient, and the lists that show the result.
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "analyser/AnalyserWindow.h"
#include "browser/IngredientBrowser.h"
#include "controls/FactsPanel.h"
#include "controls/QuantityEntry.h"
#include "data/DataStores.h"
#include "nutrition/facts.h"
#include "nutrition/ingredient_wizard.h"
#include "nutrition/totals.h"
#include "platform/CommandBar.h"
#include "platform/Help.h"
#include "platform/Twips.h"
#include "shell/MainWindow.h"
#include "shell/Program.h"
#include "store/datafile.h"
#include "store/ingredients.h"
#include "store/recipe_format.h"
#include "store/recipes.h"
#include "support/gui/FileSizeLimit.h"
#include "support/gui/GuiTest.h"
#include "support/gui/HelpFile.h"
#include "support/gui/ListTexts.h"
#include "support/records.h"
#include "text/line_planner.h"
#include "wizard/IngredientWizard.h"

#include <QCheckBox>
#include <QPlainTextEdit>

using namespace quillamet;
using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgIcon;
using platform::MessageRequest;
using testing::Agreeing;
using testing::Q;
using testing::Texts;
using testing::Titled;

namespace {

// Flour whose stored calories (455) are not what its parts give (417).
IngredientRecord Flour() {
    IngredientRecord flour = testing::Flour();
    flour.Calories = 455;
    return flour;
}

}  // namespace

// Each test starts the program afresh through ProgramTest and drives the wizard window only
// through its named controls and its few queries. Expected message boxes are queued on m_messages
// before the click that raises them, and each is answered with the given button.
class WizardTest : public testing::ProgramTest {
    Q_OBJECT

    // Started with the shipped help file, its main window active: focus moves are
    // part of the steps.
    void startWithHelp() {
        // The help file is set up after the program starts, so steps that open help find the
        // shipped topics and not an empty set.
        QVERIFY(app().start());
        QVERIFY(testing::UseHelpFile(program(), Q(QUILLAMET_HELP_FILE)));
        // Several checks assert hasFocus, which needs an active window; without this, focus would
        // never land and those checks would fail.
        activateMainWindow();
    }

    // Each control is looked up again on every call, so the helpers keep working after the wizard
    // rebuilds or resets its state.
    wizard::IngredientWizard* wizard() const { return program().wizard(); }
    template <typename T = QWidget>
    T* w(const char* name) const {
        // Controls are found by object name under the wizard, so these names are part of what the
        // tests rely on.
        T* found = wizard()->findChild<T*>(Q(name));
        // A missing name ends the run with the name shown, rather than going on to dereference a
        // null pointer in the calling test.
        if (found == nullptr) qFatal("no control %s", name);
        return found;
    }
    QLineEdit* box(const char* name) const { return w<QLineEdit>(name); }
    QRadioButton* option(const char* name) const { return w<QRadioButton>(name); }
    QPushButton* button(const char* name) const { return w<QPushButton>(name); }
    // Reads the summary panel's label by name, which is where each step shows its figure after it
    // is accepted.
    QString panelText(const char* label) const { return wizard()->panel()->text(Q(label)); }
    // Step numbers count from 0, so the label "Step 1 of 11" is step 0 and "Step 11 of 11" is step
    // 10.
    int step() const { return wizard()->currentStep(); }

    void enter(QWidget* widget) {
        // Focus is set first so the Return key arrives with that control holding focus, as it
        // would from a user.
        widget->setFocus();
        QTest::keyClick(widget, Qt::Key_Return);
    }
    void type(const char* boxName, const char* text) {
        QLineEdit* b = box(boxName);
        b->setFocus();
        // Clearing first makes the typed text replace whatever the box held. keyClicks then sends
        // one key per character, so a handler that checks every change sees each partial value in
        // turn.
        b->clear();
        QTest::keyClicks(b, Q(text));
    }

    // Steps 0 to 4 with the given name: cup and, unless none, grams.
    void walkToCalories(const char* name, bool secondMeasure = true) {
        // Name, then Enter, moves to step 1; optUnits4 is the cup option, shown later as "1 cup".
        type("txtName", name);
        enter(box("txtName"));
        option("optUnits4")->click();
        enter(button("cmdNext"));
        // One step of the whole-number spinner gives a first quantity of 1, which enables Next on
        // step 2.
        wizard()->firstQuantity()->stepWhole(1);
        enter(wizard()->firstQuantity()->wholeSpinner());
        // opt2ndM7 gives grams as the second measure. opt2ndM11 chooses none, and then step 4 is
        // skipped, as noneSkipsStepFourBothWays checks.
        option(secondMeasure ? "opt2ndM7" : "opt2ndM11")->click();
        button("cmdNext")->click();
        if (secondMeasure) {
            // Ninety single steps take the whole part from 0 to 90, giving "90 g" as the second
            // quantity.
            for (int i = 0; i < 90; ++i) wizard()->secondQuantity()->stepWhole(1);
            enter(wizard()->secondQuantity()->wholeSpinner());
        }
        QCOMPARE(step(), 5);
    }

    // Steps 5 to 10 with Enter in each step's first box; Next on step 10 says "Almost Done".
    void walkFigures(const char* calories, const char* fat, const char* carbs, const char* protein) {
        // Each step's first box advances on Enter. The secondary boxes (saturated fat, fiber) are
        // only typed into, because Enter in them does not advance.
        type("txtCal", calories);
        enter(box("txtCal"));
        type("txtFat", fat);
        // Saturated fat 1, cholesterol 0, sodium 6 and fiber 2 are fixed here. Only calories, fat,
        // carbohydrates and protein vary between callers.
        type("txtSatFat", "1");
        enter(box("txtFat"));
        type("txtChol", "0");
        enter(box("txtChol"));
        type("txtSodium", "6");
        enter(box("txtSodium"));
        type("txtTotalCarbs", carbs);
        type("txtFiber", "2");
        enter(box("txtTotalCarbs"));
        type("txtProtein", protein);
        // The expectation is queued before the Enter that raises the message, since the message
        // box appears during that key press.
        m_messages->expect(MsgAnswer::Ok, Titled("Almost Done"));
        enter(box("txtProtein"));
        QCOMPARE(step(), 10);
    }

    void expectAdded(const char* name) {
        // The expected text is matched exactly, including its wording, with no title and only an
        // OK button.
        m_messages->expect(MsgAnswer::Ok, [name](const MessageRequest& r) {
            QCOMPARE(r.text, Q(name) + Q(" has now been added to you list of ingredients."));
            QCOMPARE(r.title, QString());
            QCOMPARE(r.buttons, MsgButtons::Ok);
        });
    }

private slots:
    void elevenStepsByEnterAndNextThenFinishStores() {
        startWithHelp();
        tool("AddIngredient");
        // A fresh wizard opens on the first step with both Next and Back disabled, and nothing yet
        // counts as unsaved.
        QCOMPARE(w<QLabel>("lblStep")->text(), Q("Step 1 of 11"));
        QVERIFY(!button("cmdNext")->isEnabled() && !button("cmdBack")->isEnabled());
        QVERIFY(!wizard()->hasUnsavedWork());

        // The leading spaces are kept in the panel and in the stored record, but not in the
        // analyser and browser lists checked at the end.
        type("txtName", "  Oat flakes");
        // Typing alone makes the entries count as unsaved, before any step has been accepted.
        QVERIFY(wizard()->hasUnsavedWork());
        enter(box("txtName"));
        QCOMPARE(step(), 1);
        QCOMPARE(w<QLabel>("lblStep")->text(), Q("Step 2 of 11"));
        QCOMPARE(panelText("lblName"), Q("  Oat flakes"));
        QVERIFY(button("cmdBack")->isEnabled());
        // Next stays disabled on step 1 until a measure option is chosen.
        QVERIFY(!button("cmdNext")->isEnabled());

        // A measure option takes no Enter; a volume leaves weights for the second measure.
        option("optUnits4")->click();
        // Clicking a measure option moves focus to Next, so the following Enter on Next advances.
        QVERIFY(button("cmdNext")->hasFocus());
        QTest::keyClick(option("optUnits4"), Qt::Key_Return);
        QCOMPARE(step(), 1);
        // With a volume (cup) as the first measure, grams stay available for the second measure,
        // opt2ndM2 is disabled, and "none" (opt2ndM11) stays available.
        QVERIFY(option("opt2ndM7")->isEnabled() && !option("opt2ndM2")->isEnabled());
        QVERIFY(option("opt2ndM11")->isEnabled());
        enter(button("cmdNext"));
        QCOMPARE(step(), 2);
        // The instruction text is built from the chosen unit's name, here "cup".
        QCOMPARE(w<QLabel>("lblInstruction2")->text(), Q("  Now enter the number of cup in this item."));

        wizard()->firstQuantity()->stepWhole(1);
        // Next becomes enabled as soon as the quantity is nonzero; Enter in the spinner then
        // accepts the step.
        QVERIFY(button("cmdNext")->isEnabled());
        enter(wizard()->firstQuantity()->wholeSpinner());
        QCOMPARE(step(), 3);
        QCOMPARE(panelText("lbl1M"), Q("1 cup"));

        option("opt2ndM7")->click();
        button("cmdNext")->click();
        QCOMPARE(step(), 4);
        // Step 4 opens with a zero second quantity, so Next starts disabled.
        QVERIFY(!button("cmdNext")->isEnabled());
        // Typed, not clicked 90 times: the typed value enables Next as a click does.
        QLineEdit* ones = wizard()->secondQuantity()->wholeDisplay();
        // selectAll makes the typed "90" replace the display's current text instead of adding to
        // it.
        ones->selectAll();
        QTest::keyClicks(ones, Q("90"));
        QVERIFY(button("cmdNext")->isEnabled());
        // The second entry's mode options take no Enter.
        QTest::keyClick(w("optForD21"), Qt::Key_Return);
        QCOMPARE(step(), 4);
        // Enter in the fraction spinner accepts step 4 just as Enter in the whole spinner does.
        enter(wizard()->secondQuantity()->fractionSpinner());
        QCOMPARE(step(), 5);
        QCOMPARE(panelText("lbl2M"), Q("90 g"));
        // Each accepted step hands focus to the next step's first box, here the calorie box of
        // step 5.
        QVERIFY(box("txtCal")->hasFocus());

        type("txtCal", "340");
        enter(box("txtCal"));
        QCOMPARE(step(), 6);
        QCOMPARE(panelText("lblCals"), Q("340"));
        QVERIFY(box("txtFat")->hasFocus());

        // Fat as calories (the preset); Enter in the saturated-fat box does not advance.
        type("txtFat", "54");
        type("txtSatFat", "1.2");
        // Enter in the saturated-fat box leaves the step where it is; only Enter in the fat box
        // accepts step 6.
        enter(box("txtSatFat"));
        QCOMPARE(step(), 6);
        enter(box("txtFat"));
        QCOMPARE(step(), 7);
        QCOMPARE(panelText("lblFCals"), Q("54"));
        QCOMPARE(panelText("lblFg"), Q("6.0g"));
        // The percentage labels are worked out from the entered grams and appear only once the
        // step is accepted.
        QCOMPARE(panelText("lblFP"), Q("9 %"));
        QCOMPARE(panelText("lblSFg"), Q("1.2g"));
        QCOMPARE(panelText("lblSFP"), Q("6%"));

        type("txtChol", "0");
        enter(box("txtChol"));
        type("txtSodium", "6");
        enter(box("txtSodium"));
        // Cholesterol and sodium are each accepted by Enter in their own single box, so two Enters
        // take the wizard from step 7 to step 9.
        QCOMPARE(step(), 9);
        QCOMPARE(panelText("lblSg"), Q("6mg"));
        type("txtTotalCarbs", "60");
        type("txtFiber", "9");
        // As on the fat step, Enter in the secondary fiber box does not advance; only the
        // total-carbohydrate box does.
        enter(box("txtFiber"));
        QCOMPARE(step(), 9);
        enter(box("txtTotalCarbs"));
        QCOMPARE(step(), 10);
        QCOMPARE(panelText("lblTCP"), Q("20 %"));
        QCOMPARE(panelText("lblTFP"), Q("36%"));

        type("txtProtein", "12");
        // Enter on the last step does not move on. It raises this information message and moves
        // focus to Finish.
        m_messages->expect(MsgAnswer::Ok, [](const MessageRequest& r) {
            QCOMPARE(r.title, Q("Almost Done"));
            QCOMPARE(r.text, Q("Now if all the information looks correct, \npress the Finish button."));
            QCOMPARE(r.icon, MsgIcon::Information);
        });
        enter(box("txtProtein"));
        // Step 10 stays current, and Next stays disabled because there is no step after it.
        QCOMPARE(step(), 10);
        QCOMPARE(w<QLabel>("lblStep")->text(), Q("Step 11 of 11"));
        QVERIFY(!button("cmdNext")->isEnabled());
        QVERIFY(button("cmdFinish")->isEnabled());
        QVERIFY(button("cmdFinish")->hasFocus());

        // 54 + 240 + 48 = 342 agrees with 340: stored, and the wizard empty again.
        expectAdded("  Oat flakes");
        // A clean add asks no Duplicate or problem question, so the only message is the "added"
        // notice queued just above.
        button("cmdFinish")->click();
        // After storing, the wizard resets to step 0 with empty boxes and Finish disabled, so
        // nothing counts as unsaved.
        QCOMPARE(step(), 0);
        QCOMPARE(box("txtName")->text(), QString());
        QVERIFY(!button("cmdFinish")->isEnabled());
        QVERIFY(!wizard()->hasUnsavedWork());
        // Both the analyser and the browser list the new ingredient at once, with the name's
        // leading spaces removed.
        QCOMPARE(analyserNames(), QStringList{Q("Oat flakes")});
        QCOMPARE(browserNames(), QStringList{Q("Oat flakes")});

        // The expected record keeps the name exactly as typed, leading spaces included. The file
        // must match its encoding byte for byte, so every field the wizard writes is checked.
        IngredientRecord expected = testing::Record("  Oat flakes", 1, "cup", 90, "g",
                                                    testing::Values{.fat = 6, .satFat = 1.2f, .sodium = 6, .carb = 60,
                                                                    .fiber = 9, .protein = 12, .calories = 340});
        QCOMPARE(ingFile(), EncodeIngredientRecord(expected));
    }

    void noneSkipsStepFourBothWays() {
        startWithHelp();
        tool("AddIngredient");
        // With "none" as the second measure, walkToCalories goes from step 3 straight to step 5.
        walkToCalories("Egg", false);
        QVERIFY(box("txtCal")->hasFocus());
        // Back from step 5 skips step 4 as well and returns to step 3.
        button("cmdBack")->click();
        QCOMPARE(step(), 3);
        button("cmdNext")->click();
        QCOMPARE(step(), 5);
        QCOMPARE(w<QLabel>("lblStep")->text(), Q("Step 6 of 11"));
    }

    void aFractionDisplayReadingZeroIsEmptiedWhenTheStepIsLeft() {
        startWithHelp();
        tool("AddIngredient");
        type("txtName", "Rice");
        button("cmdNext")->click();
        option("optUnits4")->click();
        button("cmdNext")->click();
        wizard()->firstQuantity()->stepWhole(1);
        button("cmdNext")->click();
        option("opt2ndM7")->click();
        button("cmdNext")->click();
        QCOMPARE(step(), 4);
        // Fractions chosen with the fraction at 0: the display keeps its "0".
        controls::QuantityEntry* second = wizard()->secondQuantity();
        // The mouse click at (6, 6) picks the fractions mode of the second entry, whose fraction
        // display then reads "0".
        QTest::mouseClick(w("optForD20"), Qt::LeftButton, {}, QPoint(6, 6));
        QCOMPARE(second->mode(), QuantityMode::Fractions);
        QCOMPARE(second->fractionText(), Q("0"));
        // Two whole steps give a quantity of 2 while the fraction stays at 0.
        second->stepWhole(2);
        button("cmdNext")->click();
        QCOMPARE(step(), 5);
        QCOMPARE(panelText("lbl2M"), Q("2  g"));
        // Leaving the step empties a fraction display that reads 0. The panel text keeps a gap
        // where the fraction would be, and the stored quantity is exactly 2.
        QCOMPARE(second->fractionText(), QString());
        QCOMPARE(wizard()->workingRecord().Quantity2, 2.0f);
    }

    void backFromStepZeroAfterARefusedDuplicateShowsStepTen() {
        // The table is saved before the program starts, so the wizard's duplicate check finds Oats
        // already stored.
        saveTable({Agreeing("Oats")});
        const std::string before = ingFile();
        startWithHelp();
        tool("AddIngredient");
        walkToCalories("Oats");
        walkFigures("105", "45", "10", "5");

        // Answering No to the replace question stores nothing, and the wizard goes back to the
        // first step with focus in the name box.
        m_messages->expect(MsgAnswer::No, [](const MessageRequest& r) {
            QCOMPARE(r.title, Q("Duplicate"));
            QCOMPARE(r.text, Q("Oats is already stored.\n\nWould you like to replace the stored version with this one?"));
            QCOMPARE(r.buttons, MsgButtons::YesNo);
            QCOMPARE(r.icon, MsgIcon::Exclamation);
        });
        button("cmdFinish")->click();
        QCOMPARE(step(), 0);
        QCOMPARE(wizard()->shownPanel(), 0);
        QCOMPARE(w<QLabel>("lblStep")->text(), Q("Step 1 of 11"));
        QVERIFY(box("txtName")->hasFocus());
        // A refused replacement leaves the file byte for byte as it was before the program ran.
        QCOMPARE(ingFile(), before);
        QCOMPARE(browserNames(), QStringList{Q("Oats")});

        QVERIFY(button("cmdBack")->isEnabled());
        // Back from step 0 at this point jumps to the last step that was reached, step 10, rather
        // than staying at step 0.
        button("cmdBack")->click();
        QCOMPARE(step(), 10);
        QCOMPARE(wizard()->shownPanel(), 10);
        // Because step 10 was already done, its Next stays enabled after coming back to it.
        QVERIFY(button("cmdNext")->isEnabled());  // step 10 was done
    }

    void duplicateReplacedAfterTheProblemMessageIsAnswered() {
        saveTable({Agreeing("Oats"), Agreeing("Rice")});
        const std::string before = ingFile();
        startWithHelp();
        tool("AddIngredient");
        walkToCalories("Oats");
        // 112.5 calories from fat alone against 100.
        walkFigures("100", "112.5", "0", "0");

        // Both problems are listed together in one message, set between dashed rules of 43 and 44
        // characters, and the text must match exactly.
        const QString problem =
            Q("The following has caused an error:\n\n") + QString(43, QLatin1Char('-')) +
            Q("\n\n1) There are more calories from Fat than there are total calories.\n\n"
              "2) There are more calories from adding up the individual amounts from Fat, Carbohydrates, and "
              "protein  than there are in the total calories that you entered.\n\n") +
            QString(44, QLatin1Char('-')) +
            Q("\n\n   Please check your data. \n\nIf you have checked it and its all ok, press YES, otherwise "
              "press NO.");
        // The two answers are queued in the order the wizard asks them: the Duplicate question
        // first, then the data-problem question.
        m_messages->expect(MsgAnswer::Yes, Titled("Duplicate"));
        m_messages->expect(MsgAnswer::No, [&](const MessageRequest& r) {
            QCOMPARE(r.title, Q("Houston we have a problem."));
            QCOMPARE(r.text, problem);
            QCOMPARE(r.buttons, MsgButtons::YesNo);
        });
        // Yes to replacing but No to the problem question leaves the stored record and the file
        // untouched.
        button("cmdFinish")->click();
        // No: nothing stored, nothing removed.
        QCOMPARE(ingFile(), before);
        QCOMPARE(browserNames(), (QStringList{Q("Oats"), Q("Rice")}));
        QCOMPARE(analyserNames(), (QStringList{Q("Oats"), Q("Rice")}));
        // After the No the wizard stays on step 10 with focus on Start Over, and the entries still
        // count as unsaved.
        QCOMPARE(step(), 10);
        QVERIFY(!button("cmdNext")->isEnabled());
        QVERIFY(button("cmdStartOver")->hasFocus());
        QVERIFY(wizard()->hasUnsavedWork());

        // Yes: the stored Oats is replaced and moves to the end; the entries stay.
        m_messages->expect(MsgAnswer::Yes, Titled("Duplicate"));
        m_messages->expect(MsgAnswer::Yes, Titled("Houston we have a problem."));
        expectAdded("Oats");
        button("cmdFinish")->click();
        // With both questions answered Yes, the record is stored. Unlike a plain add, the wizard
        // moves to step 11 and keeps the name in its box.
        QCOMPARE(step(), 11);
        QCOMPARE(box("txtName")->text(), Q("Oats"));
        // The lists stay in name order (Oats before Rice) even though Oats is now the last record
        // in the file.
        QCOMPARE(browserNames(), (QStringList{Q("Oats"), Q("Rice")}));
        QCOMPARE(analyserNames(), (QStringList{Q("Oats"), Q("Rice")}));
        const std::string after = ingFile();
        // Replacing removes the old record and appends the new one, so the file still holds
        // exactly two records, Rice first.
        QCOMPARE(after.size(), 2 * kIngredientRecordSize);
        QCOMPARE(after.substr(0, kIngredientRecordSize), EncodeIngredientRecord(Agreeing("Rice")));
        const IngredientRecord stored = DecodeIngredientRecord(after.substr(kIngredientRecordSize));
        QCOMPARE(stored.TrimmedName(), std::string("Oats"));
        QCOMPARE(stored.FatGrams, 12.5f);
        // Help does nothing beyond the last step; Back shows step 10.
        wizard()->helpClicked();
        QVERIFY(program().help().window() == nullptr);
        button("cmdBack")->click();
        QCOMPARE(step(), 10);
    }

    void namesOfSixtyLettersAndNoMore() {
        startWithHelp();
        tool("AddIngredient");
        const char* nameProblem = "60 letters is the maximum for the \nname of the ingrediant.\n\nOr you did not "
                                  "enter anything, the \ningrediant must have a name.\n\nPlease enter it again.";
        // A name of 61 letters and a name of only spaces both raise the same message. Each empties
        // the box, disables Next and puts focus back in the name box.
        for (const QString& refused : {QString(61, QLatin1Char('a')), Q("    ")}) {
            // setText is used rather than typing, so the name is checked only when Next is clicked
            // and not on each key.
            box("txtName")->setText(refused);
            m_messages->expect(MsgAnswer::Ok, [nameProblem](const MessageRequest& r) {
                QCOMPARE(r.text, Q(nameProblem));
                QCOMPARE(r.title, Q("There's a Problem"));
            });
            button("cmdNext")->click();
            QCOMPARE(step(), 0);
            QCOMPARE(box("txtName")->text(), QString());
            QVERIFY(!button("cmdNext")->isEnabled());
            QVERIFY(box("txtName")->hasFocus());
        }
        // A mark of the recipe file is refused and kept for the user to correct.
        box("txtName")->setText(Q("Flour \u00AE"));
        m_messages->expect(MsgAnswer::Ok, Titled("Character Not Allowed"));
        button("cmdNext")->click();
        QCOMPARE(step(), 0);
        QCOMPARE(box("txtName")->text(), Q("Flour \u00AE"));

        // Exactly 60 letters is accepted and moves to step 1.
        box("txtName")->setText(QString(60, QLatin1Char('a')));
        button("cmdNext")->click();
        QCOMPARE(step(), 1);
    }

    void uniqueUnitOfThirtyLettersAndNoMore() {
        startWithHelp();
        tool("AddIngredient");
        type("txtName", "Bread");
        button("cmdNext")->click();
        // optUnits11 opens the user's own unit box and gives it focus. With this unit, both
        // second-measure options opt2ndM2 and opt2ndM7 are available.
        option("optUnits11")->click();
        QVERIFY(box("txtUnique")->isVisible() && box("txtUnique")->hasFocus());
        QVERIFY(!button("cmdNext")->isEnabled());
        QVERIFY(option("opt2ndM2")->isEnabled() && option("opt2ndM7")->isEnabled());

        // Thirty letters are accepted one key at a time, and the working record's first measure
        // follows the box as it changes.
        QTest::keyClicks(box("txtUnique"), QString(30, QLatin1Char('s')));
        QVERIFY(button("cmdNext")->isEnabled());
        QCOMPARE(wizard()->workingRecord().Measure1, std::string(30, 's'));
        m_messages->expect(MsgAnswer::Ok, [](const MessageRequest& r) {
            QCOMPARE(r.text, Q("30 letters is the maximum for the \nname of the ingrediant.\n\nPlease enter it again."));
            QCOMPARE(r.title, Q("There's a Problem"));
        });
        // The 31st letter raises the message and empties the box, which disables Next again.
        QTest::keyClicks(box("txtUnique"), Q("s"));
        QCOMPARE(box("txtUnique")->text(), QString());
        QVERIFY(!button("cmdNext")->isEnabled());
        QVERIFY(box("txtUnique")->hasFocus());

        // An emptied unit enables Next but is no unit: the step says so.
        QTest::keyClicks(box("txtUnique"), Q("x"));
        // Typing and then deleting a letter leaves an empty unit that still enables Next. The
        // empty name is only refused when Enter tries to leave the step.
        QTest::keyClick(box("txtUnique"), Qt::Key_Backspace);
        QVERIFY(button("cmdNext")->isEnabled());
        QCOMPARE(wizard()->workingRecord().Measure1, std::string());
        m_messages->expect(MsgAnswer::Ok, Titled("There's a Problem"));
        enter(box("txtUnique"));
        QCOMPARE(step(), 1);

        QTest::keyClicks(box("txtUnique"), Q("slice"));
        // Once the unit is accepted, the step-2 instruction names "slice" in place of a built-in
        // unit.
        enter(box("txtUnique"));
        QCOMPARE(step(), 2);
        QCOMPARE(w<QLabel>("lblInstruction2")->text(), Q("  Now enter the number of slice in this item."));
    }

    void numberBoxesCheckEveryChange() {
        startWithHelp();
        tool("AddIngredient");
        walkToCalories("Milk");
        // Each case sets the calorie box directly. valid is whether Next ends up enabled, and
        // message is whether the number warning is raised.
        struct Case {
            const char* text;
            bool valid;
            bool message;
        };
        // "." is refused without a message. "2147483648", one past the largest 32-bit int, is
        // refused with the message just as a negative number or letters are.
        const Case cases[] = {{".", false, false}, {"-1", false, true}, {"abc", false, true},
                              {"0", true, false},  {"0.5", true, false}, {"2147483648", false, true}};
        for (const Case& c : cases) {
            // The warning is queued only for the cases that raise one, so an unexpected extra
            // message box shows up as a failure.
            if (c.message) m_messages->expect(MsgAnswer::Ok, Titled("Please enter only number values"));
            box("txtCal")->setText(Q(c.text));
            QCOMPARE(button("cmdNext")->isEnabled(), c.valid);
            // A refused value is not cleared from the box.
            QCOMPARE(box("txtCal")->text(), Q(c.text));  // the box keeps its text
        }
        // Calories are kept whole: 120.5 gives 120, 121.5 gives 122.
        box("txtCal")->setText(Q("120.5"));
        button("cmdNext")->click();
        QCOMPARE(wizard()->workingRecord().Calories, 120.0f);
        // Going back and accepting the step again replaces the stored calories with the new
        // rounded value.
        button("cmdBack")->click();
        box("txtCal")->setText(Q("121.5"));
        button("cmdNext")->click();
        QCOMPARE(wizard()->workingRecord().Calories, 122.0f);

        // Step 6: a change of either box checks both, the changed one first.
        QCOMPARE(step(), 6);
        // The first message, raised for "abc" in the fat box, is answered without checking its
        // text.
        m_messages->expect(MsgAnswer::Ok);
        box("txtFat")->setText(Q("abc"));
        m_messages->expect(MsgAnswer::Ok, [](const MessageRequest& r) {
            QCOMPARE(r.text, Q("Enter only numbers. Equal to or greater than zero."));
        });
        // Changing the saturated-fat box checks the still-invalid fat box again, so a second
        // message comes and Next stays disabled.
        box("txtSatFat")->setText(Q("1"));
        QVERIFY(!button("cmdNext")->isEnabled());
        // Fat in grams.
        option("optFatCals1")->click();
        QVERIFY(box("txtFat")->hasFocus());
        box("txtFat")->setText(Q("5.0"));
        QVERIFY(button("cmdNext")->isEnabled());
        button("cmdNext")->click();
        QCOMPARE(panelText("lblFCals"), Q("45"));
        QCOMPARE(panelText("lblFg"), Q("5.0g"));
        QCOMPARE(panelText("lblFP"), Q("8 %"));
        QCOMPARE(wizard()->workingRecord().FatGrams, 5.0f);
    }

    void finishStopsAtAStepThatNoLongerHoldsANumber() {
        startWithHelp();
        tool("AddIngredient");
        walkToCalories("Milk");
        walkFigures("105", "45", "10", "5");
        // Back to the sodium step and spoil it; Finish says why and stores nothing.
        for (int i = 0; i < 2; ++i) button("cmdBack")->click();
        m_messages->expect(MsgAnswer::Ok);
        // Spoiling the box raises its warning at once; Finish then raises its own number warning
        // and stores nothing.
        box("txtSodium")->setText(Q("x"));
        m_messages->expect(MsgAnswer::Ok, Titled("Please enter only number values"));
        button("cmdFinish")->click();
        // Finish moves the wizard to the step that no longer holds a number and puts focus in that
        // step's box.
        QCOMPARE(step(), 8);
        QCOMPARE(wizard()->shownPanel(), 8);
        QVERIFY(box("txtSodium")->hasFocus());
        // The file is empty because nothing was ever stored in this run.
        QCOMPARE(ingFile(), std::string());
        QCOMPARE(browserNames(), QStringList());
    }

    void aFailedWriteKeepsTheEntriesAndTheStoredIngredient() {
        saveTable({Agreeing("Oats")});
        startWithHelp();
        tool("AddIngredient");
        walkToCalories("Oats");
        walkFigures("105", "45", "10", "5");
        // The data folder goes away: "Ing.dat" cannot be written.
        std::filesystem::remove_all(folder());
        m_messages->expect(MsgAnswer::Yes, Titled("Duplicate"));
        m_messages->expect(MsgAnswer::Ok, [](const MessageRequest& r) {
            QVERIFY(r.text.startsWith(Q("The ingredient was NOT saved.")));
            QCOMPARE(r.icon, MsgIcon::Stop);
        });
        button("cmdFinish")->click();
        // The table in memory still holds the one stored Oats, so the failed replace removed
        // nothing.
        QCOMPARE(program().stores().ingredients().records.size(), std::size_t{1});
        QCOMPARE(browserNames(), QStringList{Q("Oats")});
        // The entries are kept and Finish stays enabled, so the user can try again.
        QCOMPARE(box("txtName")->text(), Q("Oats"));
        QVERIFY(button("cmdFinish")->isEnabled());
        QVERIFY(wizard()->hasUnsavedWork());
    }

    void finishAgainstAFullDiskLeavesTheFileAsItWas() {
        saveTable({Agreeing("Apples"), Agreeing("Beans")});
        const std::string before = ingFile();
        startWithHelp();
        tool("AddIngredient");
        walkToCalories("Oats");
        walkFigures("105", "45", "10", "5");
        {
            // The limit is the file's current size, so the table cannot grow to three records. The
            // limit is lifted when this block ends.
            const testing::ScopedFileSizeLimit full(before.size());
            m_messages->expect(MsgAnswer::Ok, [](const MessageRequest& r) {
                QCOMPARE(r.title, Q("Disk Full"));
                QVERIFY(r.text.startsWith(Q("The ingredient was NOT saved.")));
            });
            button("cmdFinish")->click();
        }
        // The failed write leaves the earlier file byte for byte as it was, not cut short.
        QCOMPARE(ingFile(), before);
        QCOMPARE(box("txtName")->text(), Q("Oats"));
        QVERIFY(wizard()->hasUnsavedWork());
        QCOMPARE(browserNames(), (QStringList{Q("Apples"), Q("Beans")}));
    }

    void anIngredientAddedInTheWizardIsInTheAnalysersListAtOnce() {
        saveTable({Agreeing("Apples")});
        startWithHelp();
        tool("AddIngredient");
        // Zucchini is stored with cup only, no second measure.
        walkToCalories("Zucchini", false);
        walkFigures("105", "45", "10", "5");
        expectAdded("Zucchini");
        button("cmdFinish")->click();
        // The analyser's list is updated at once, without a restart, so the new name can be chosen
        // for a recipe straight away.
        QCOMPARE(analyserNames(), (QStringList{Q("Apples"), Q("Zucchini")}));
        QCOMPARE(browserNames(), (QStringList{Q("Apples"), Q("Zucchini")}));

        // Composed at once: 2 cups of it in a recipe of one serving.
        tool("NewRecipe");
        analyser::AnalyserWindow* analyser = program().analyser();
        app().chooseIngredient("Zucchini");
        // The quantity is 2 and 0, whole and fraction, which is 2 cups in the line text.
        app().setQuantity(2, 0);
        app().chooseMeasure(Q("cup"));
        app().pressAdd();
        QCOMPARE(Texts(analyser->findChild<QListWidget*>(Q("R_IngLst"))->model()), QStringList{Q("2  cup     Zucchini")});
        NutrientTotals expected;
        const auto stored = FindIngredient(program().stores().ingredients(), "Zucchini", false);
        QVERIFY(stored.has_value());
        // The expected totals are built by the same nutrient code from the stored record, 2 cups
        // in a recipe of one serving.
        AddLineNutrients(expected, *stored, "cup", 2.0f, 1.0f);
        QCOMPARE(analyser->panel()->text(Q("lblCals")), Q(ShowFacts(expected).lblCals.c_str()));
        // 2 cups at 105 calories a cup give 210, the same as the totals built from the stored
        // record.
        QCOMPARE(analyser->panel()->text(Q("lblCals")), Q("210"));
    }

    void helpOpensTheStepsTopicAndGivesTheFocusBack() {
        startWithHelp();
        tool("AddIngredient");
        // Every step has its topic in the help file.
        QFile file(Q(QUILLAMET_HELP_FILE));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const auto topics = platform::ParseHelpFile(QString::fromUtf8(file.readAll()));
        // The help contexts run 430, 440, and so on up to 530, one for each of the eleven steps,
        // and each must appear exactly once.
        for (int context = 430; context <= 530; context += 10) QVERIFY(topics.count(context) == 1);

        walkToCalories("Milk");
        walkFigures("105", "45", "10", "5");
        // Three Backs from step 10 reach step 7.
        for (int i = 0; i < 3; ++i) button("cmdBack")->click();
        QCOMPARE(step(), 7);
        button("cmdHelp")->setFocus();
        // Step 7 opens context 500 (430 + 10 × 7). Focus then goes back to the step's first box,
        // not to the Help button.
        button("cmdHelp")->click();
        QCOMPARE(program().help().window()->context(), 500);
        QVERIFY(box("txtChol")->hasFocus());
        // F1 opens the current step's topic as well.
        button("cmdBack")->click();
        // F1 in step 6's fat box opens context 490 (430 + 10 × 6).
        QTest::keyClick(box("txtFat"), Qt::Key_F1);
        QCOMPARE(program().help().window()->context(), 490);
    }

    void editFromTheBrowserAndFinishWithoutAChangeKeepsTheRecordsBytes() {
        saveTable({Flour(), Agreeing("Milk"), Agreeing("Eggs")});
        // The stored bytes of the first record are kept so the unchanged edit can later be checked
        // against them exactly.
        const std::string storedFlour = ingFile().substr(0, kIngredientRecordSize);
        startWithHelp();
        tool("StoredIngredients");
        chooseInBrowser("Flour");
        // The browser recomputes calories from the parts (417) instead of showing the stored 455.
        QCOMPARE(browser()->panel()->text(Q("lblCals")), Q("417"));  // recomputed, not the stored 455
        // Edit hides the browser and shows the wizard filled with the chosen record.
        app().browserTool("Edit");
        QVERIFY(wizard()->isWindowShown());
        QVERIFY(!browser()->isWindowShown());

        // Filled through each control's handling from the stored figures (not from the
        // label's recomputed ones), then in edit mode.
        QCOMPARE(box("txtName")->text(), Q("Flour"));
        QVERIFY(option("optUnits4")->isChecked());
        QVERIFY(option("opt2ndM7")->isChecked());
        QCOMPARE(wizard()->secondQuantity()->whole(), 120);
        // The calorie box shows the stored 455, not the browser's recomputed 417.
        QCOMPARE(box("txtCal")->text(), Q("455"));
        QCOMPARE(box("txtFat")->text(), Q("1"));
        QVERIFY(option("optFatCals1")->isChecked());
        QCOMPARE(box("txtProtein")->text(), Q("12"));
        QCOMPARE(step(), 0);
        QCOMPARE(wizard()->shownPanel(), 0);
        QVERIFY(button("cmdFinish")->isEnabled());
        QVERIFY(button("cmdNext")->isEnabled());
        // Every step counts as done in edit mode, so Finish is enabled at step 0 and Next moves
        // freely.
        for (int s = 0; s <= 10; ++s) QVERIFY(wizard()->stepDone(s));
        QCOMPARE(panelText("lbl2M"), Q("120 g"));
        QCOMPARE(panelText("lblFg"), Q("1g"));  // fat given in grams
        // Filling the wizard from a stored record does not count as unsaved work.
        QVERIFY(!wizard()->hasUnsavedWork());

        // Finishing an edit still asks the Duplicate question, because the name is already stored.
        m_messages->expect(MsgAnswer::Yes, Titled("Duplicate"));
        expectAdded("Flour");
        button("cmdFinish")->click();
        // Removed and appended: the last record takes the removed one's place, and the
        // edited one, untouched, keeps its bytes.
        const std::string file = ingFile();
        QCOMPARE(file.size(), 3 * kIngredientRecordSize);
        QCOMPARE(file.substr(0, kIngredientRecordSize), EncodeIngredientRecord(Agreeing("Eggs")));
        QCOMPARE(file.substr(2 * kIngredientRecordSize), storedFlour);
        // The browser lists names in order whatever their place in the file.
        QCOMPARE(browserNames(), (QStringList{Q("Eggs"), Q("Flour"), Q("Milk")}));
    }

    void editWithAChangeStoresTheChangedFigure() {
        saveTable({Flour(), Agreeing("Milk")});
        startWithHelp();
        tool("StoredIngredients");
        chooseInBrowser("Flour");
        app().browserTool("Edit");
        // Only the calorie box is changed, so the stored record must match Flour with 417
        // calories, written after Milk.
        type("txtCal", "417");
        m_messages->expect(MsgAnswer::Yes, Titled("Duplicate"));
        expectAdded("Flour");
        button("cmdFinish")->click();
        IngredientRecord expected = Flour();
        expected.Calories = 417;
        QCOMPARE(ingFile().substr(kIngredientRecordSize), EncodeIngredientRecord(expected));
    }

    // The page after the eleven steps: the cook's own weights, refused line by line
    // until they read, stored beside the record, shown again by Edit and used by a
    // pasted line in that unit.
    void theWeightsPageKeepsTheCooksOwnWeights() {
        startWithHelp();
        tool("AddIngredient");
        walkToCalories("Rye bread");
        walkFigures("258", "3.3", "48", "8.5");
        // The weights page button is shown once the last step has been reached.
        QVERIFY(button("cmdWeights")->isVisible());
        QTest::mouseClick(button("cmdWeights"), Qt::LeftButton);
        QCOMPARE(w<QLabel>("lblStep")->text(), Q("Weights (optional)"));
        auto* weights = w<QPlainTextEdit>("txtWeights");
        QVERIFY(weights->isVisible());
        QVERIFY(weights->hasFocus());
        // Next stays disabled on the weights page, as it comes after the eleven steps.
        QVERIFY(!button("cmdNext")->isEnabled());
        QTest::keyClicks(weights, Q("1 slice 32 g"));
        m_messages->expect(MsgAnswer::Ok, [](const MessageRequest& r) {
            QCOMPARE(r.title, Q("Weights (optional)"));
            QVERIFY2(r.text.startsWith(Q("Line 1 of the weights, \"1 slice 32 g\", needs one \"=\"")), qPrintable(r.text));
        });
        // A line without "=" is refused at Finish. Nothing is stored and the page stays open.
        button("cmdFinish")->click();
        QVERIFY(ingFile().empty());  // nothing stored
        QVERIFY(weights->isVisible());

        // Back to the last step and forth again; Enter makes a new line on the page.
        button("cmdBack")->click();
        QCOMPARE(step(), 10);
        QVERIFY(!weights->isVisible());
        QTest::mouseClick(button("cmdWeights"), Qt::LeftButton);
        weights->selectAll();
        QTest::keyClicks(weights, Q("1 slice = 32 g"));
        // Return in the page starts a new line instead of advancing a step.
        QTest::keyClick(weights, Qt::Key_Return);
        // The loaf weight is given with no unit and is shown back later as "454 g".
        QTest::keyClicks(weights, Q("1 loaf = 454"));
        expectAdded("Rye bread");
        button("cmdFinish")->click();
        // The weights are kept in a side store beside the record, found through the stored record.
        const std::vector<HouseholdWeight> given{{1, "slice", 32}, {1, "loaf", 454}};
        const auto record = FindIngredient(program().stores().ingredients(), "Rye bread", false);
        QVERIFY(record);
        QCOMPARE(program().stores().sideEntry(*record)->weights, given);
        // The page is emptied along with the rest of the wizard after a successful add.
        QVERIFY(weights->toPlainText().isEmpty());  // the wizard starts over

        // Edit shows them; finished untouched they follow the record.
        tool("StoredIngredients");
        chooseInBrowser("Rye bread");
        app().browserTool("Edit");
        // Edit rebuilds the page's text from the side entry, one line for each weight, with grams
        // written out.
        QCOMPARE(weights->toPlainText(), Q("1 slice = 32 g\n1 loaf = 454 g"));
        type("txtCal", "259");
        m_messages->expect(MsgAnswer::Yes, Titled("Duplicate"));
        expectAdded("Rye bread");
        button("cmdFinish")->click();
        const auto edited = FindIngredient(program().stores().ingredients(), "Rye bread", false);
        QCOMPARE(edited->Calories, 259.0f);
        // The side entry's weights are still the same after the edit has replaced the record.
        QCOMPARE(program().stores().sideEntry(*edited)->weights, given);

        // The pasted line in the cook's unit goes through them.
        const IngredientTable& table = program().stores().ingredients();
        // "2 slices" is matched to the cook's "slice" weight, so the line plans to 2 × 32 = 64
        // grams.
        const LinePlan plan = PlanLine(ReadLine("2 slices rye bread"), std::optional<std::string>("Rye bread"), table,
                                       KnownWeights(program().stores().sideStore(), nullptr));
        QCOMPARE(plan.state, LineState::Ready);
        QCOMPARE(plan.grams, 64.0);
    }

    // The page of today's labels' figures: optional boxes (empty is unknown), a box
    // that is no number named at Finish, the added-sugar mark, all shown again by Edit.
    void theMoreFiguresPageKeepsTodaysFigures() {
        startWithHelp();
        tool("AddIngredient");
        walkToCalories("Apple butter");
        walkFigures("173", "0.3", "43", "0.4");
        // The more-figures page opens with focus in its first box, sugars.
        QTest::mouseClick(button("cmdMoreFigures"), Qt::LeftButton);
        QCOMPARE(w<QLabel>("lblStep")->text(), Q("More figures (optional)"));
        QVERIFY(box("txtSugars")->hasFocus());
        QTest::keyClicks(box("txtSugars"), Q("38"));
        type("txtCalcium", "some");
        m_messages->expect(MsgAnswer::Ok, [](const MessageRequest& r) {
            QCOMPARE(r.title, Q("More figures (optional)"));
            QCOMPARE(r.text, Q("Calcium (mg): \"some\" is not a number of 0 or more. Leave the box empty if you do not "
                               "know it."));
        });
        // A box that is not a number is named at Finish. Nothing is stored and focus goes to that
        // box.
        button("cmdFinish")->click();
        QVERIFY(ingFile().empty());
        QVERIFY(box("txtCalcium")->hasFocus());
        type("txtCalcium", "14");
        w<QCheckBox>("chkAddedSugar")->click();
        expectAdded("Apple butter");
        button("cmdFinish")->click();
        const auto stored = FindIngredient(program().stores().ingredients(), "Apple butter", false);
        QVERIFY(stored);
        const auto kept = program().stores().sideEntry(*stored);
        QVERIFY(kept);
        // Only the filled boxes are kept; an empty box means unknown and is left out.
        QCOMPARE(kept->figures, (MoreFigures{{"sugars_g", 38}, {"calcium_mg", 14}}));
        QVERIFY(kept->addedSugar);

        tool("StoredIngredients");
        chooseInBrowser("Apple butter");
        app().browserTool("Edit");
        QCOMPARE(box("txtSugars")->text(), Q("38"));
        QCOMPARE(box("txtCalcium")->text(), Q("14"));
        // An unknown figure comes back as an empty box.
        QVERIFY(box("txtIron")->text().isEmpty());
        QVERIFY(w<QCheckBox>("chkAddedSugar")->isChecked());
    }

    void editAsksFirstWhenTheWizardHoldsUnsavedEntries() {
        // The shell's question depends on this query: typed entries count, a
        // completed edit does not.
        saveTable({Flour()});
        startWithHelp();
        tool("AddIngredient");
        // Typed entries count as unsaved before any step is accepted, and Start Over clears them.
        type("txtName", "Half");
        QVERIFY(wizard()->hasUnsavedWork());
        button("cmdStartOver")->click();
        QVERIFY(!wizard()->hasUnsavedWork());
        QVERIFY(box("txtName")->hasFocus());
        // A record loaded for editing is not unsaved; the first change to a box makes it so.
        wizard()->editIngredient(Flour());
        QVERIFY(!wizard()->hasUnsavedWork());
        box("txtSodium")->setText(Q("3"));
        QVERIFY(wizard()->hasUnsavedWork());

        // Start Over empties every step, options included.
        button("cmdStartOver")->click();
        // No measure option is checked on either measure after Start Over.
        for (int i = 0; i < kMeasureOptionCount; ++i) {
            QVERIFY(!option(qPrintable(Q("optUnits") + QString::number(i)))->isChecked());
            QVERIFY(!option(qPrintable(Q("opt2ndM") + QString::number(i)))->isChecked());
        }
        // The fat option is reset to its preset, the calories option, and the panel labels are
        // emptied.
        QVERIFY(option("optFatCals0")->isChecked());
        QCOMPARE(box("txtProtein")->text(), QString());
        QCOMPARE(panelText("lblCals"), QString());
        QVERIFY(!button("cmdFinish")->isEnabled());
        // Done marks are cleared, which is also why Finish is disabled again.
        QVERIFY(!wizard()->stepDone(3));
    }

    void aFullTableRefusesANewNameAtTheFirstStep() {
        // The table is filled to its limit with Oats as the last record, so a new name has no
        // room.
        std::vector<IngredientRecord> records(kMaxTableEntries, Agreeing("Filler"));
        records.back() = Agreeing("Oats");
        saveTable(records);
        startWithHelp();
        tool("AddIngredient");
        type("txtName", "Barley");
        m_messages->expect(MsgAnswer::Ok, [](const MessageRequest& r) {
            QVERIFY(r.text.startsWith(Q("The ingredient list is full")));
        });
        // The full table is found at step 0, before the user enters any figures. The name is kept
        // for correction.
        button("cmdNext")->click();
        QCOMPARE(step(), 0);
        QCOMPARE(box("txtName")->text(), Q("Barley"));
        // A stored name is replaced, which does not need room.
        box("txtName")->setText(Q("Oats"));
        button("cmdNext")->click();
        QCOMPARE(step(), 1);
    }

    void pictureTellsWhatItIs() {
        startWithHelp();
        tool("AddIngredient");
        m_messages->expect(MsgAnswer::Ok, [](const MessageRequest& r) {
            QCOMPARE(r.text, Q("This is just a picture of some fruit and vegetables."));
        });
        // Clicking the picture only shows this message and does not change the step.
        QTest::mouseClick(w("Image1"), Qt::LeftButton);
    }
};

QTEST_MAIN(WizardTest)
#include "wizard_test.moc"
