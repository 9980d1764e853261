// The Nutrition Facts panel in its four forms and the quantity entry's sequences.
#include <QImage>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include "controls/FactsPanel.h"
#include "controls/QuantityEntry.h"
#include "nutrition/label_layout.h"
#include "platform/Fonts.h"
#include "platform/Twips.h"

using namespace quillamet;
using namespace quillamet::controls;
using Variant = FactsPanel::Variant;
using Instance = QuantityEntry::Instance;

namespace {

// Totals of one serving: 194 calories, 90 from fat (10 g), 20 g carbohydrate, 6 g protein.
NutrientTotals Fixture() {
    NutrientTotals t;
    t.calories = 194;
    t.fatCalories = 90;
    t.fat = 10.0f;
    t.cholesterol = 45;
    t.sodium = 1308;
    t.carbohydrate = 20.0f;
    t.protein = 6.0f;
    t.fiber = 2.5f;
    t.saturatedFat = 3.3f;
    return t;
}

// Sixteen value labels in the order the expected lists below use: calories, fat calories, then for
// each nutrient a gram or milligram label followed by its percent label; the tests index this
// array and those lists by the same position.
const char* const kValueLabels[] = {"lblCals", "lblFCals", "lblFg",  "lblFP",  "lblSFg", "lblSFP",
                                    "lblCg",   "lblCP",    "lblSg",  "lblSP",  "lblTCg", "lblTCP",
                                    "lblTFg",  "lblTFP",   "lblPg",  "lblPP"};

// Reads a label's text through the panel by object name, so the tests never hold the label
// pointers themselves.
QString Text(const FactsPanel& p, const char* name) { return p.text(QString::fromLatin1(name)); }

// Collects the texts of the descendant QLabels that have no object name; named labels carry
// values, so what is left are the fixed captions, and these are what the variant test compares.
QStringList Captions(const QWidget& w) {
    QStringList out;
    for (const QLabel* l : w.findChildren<QLabel*>()) {
        if (l->objectName().isEmpty()) out << l->text();
    }
    return out;
}

}  // namespace

class ControlsTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the first test, so every panel built below, and the font checks against the
    // layout table, come after the substitutes are installed.
    void initTestCase() { platform::InstallFontSubstitutes(); }

    // The variant travels as an int column and is cast back in the test, one row per panel form.
    void panelShowsTheSameValueTextsInEveryVariant_data() {
        QTest::addColumn<int>("variant");
        QTest::newRow("analyser") << int(Variant::Analyser);
        QTest::newRow("viewer") << int(Variant::Viewer);
        QTest::newRow("browser") << int(Variant::Browser);
        QTest::newRow("wizard") << int(Variant::Wizard);
    }
    void panelShowsTheSameValueTextsInEveryVariant() {
        QFETCH(int, variant);
        QWidget window;
        FactsPanel panel(static_cast<Variant>(variant), &window);
        panel.ShowFacts(Fixture());
        // Sodium at 1308 mg gives the largest percent; protein has no percent text, so its slot is
        // empty in every variant.
        QStringList expected = {"194",    "90",  "10g", "15%", "3.3g", "16%", "45mg", "15%",
                                "1308mg", "55%", "20g", "7%",  "2.5g", "10%", "6g",   ""};
        if (static_cast<Variant>(variant) == Variant::Wizard) {
            // A blank before the percent sign of fat, cholesterol, sodium and carbohydrate.
            expected[3] = "15 %";
            expected[7] = "15 %";
            expected[9] = "55 %";
            expected[11] = "7 %";
        }
        for (int i = 0; i < 16; ++i) QCOMPARE(Text(panel, kValueLabels[i]), expected[i]);
        // The serving and name lines are not touched by the values.
        QCOMPARE(Text(panel, "lblName"), QString());

        panel.setText(QStringLiteral("lblName"), QStringLiteral("Pancakes"));
        panel.setText(QStringLiteral("lbl1M"), QStringLiteral("Makes 4 servings"));
        // ClearFacts empties the name and serving lines as well as the sixteen values, and resets
        // the stored totals to a default NutrientTotals; the two setText calls before it make that
        // visible.
        panel.ClearFacts();
        for (const char* name : kValueLabels) QVERIFY2(Text(panel, name).isEmpty(), name);
        QCOMPARE(Text(panel, "lblName"), QString());
        QCOMPARE(Text(panel, "lbl1M"), QString());
        QCOMPARE(panel.totals(), NutrientTotals{});
    }

    void panelVariantsDifferInTheirCaptions() {
        QWidget window;
        FactsPanel viewer(Variant::Viewer, &window);
        FactsPanel analyser(Variant::Analyser, &window);
        FactsPanel browser(Variant::Browser, &window);
        FactsPanel wizard(Variant::Wizard, &window);

        // The viewer splits Total Carbohydrate into separate caption labels with surrounding
        // blanks and breaks the footnote across labels, which is why these exact fragments are
        // looked for.
        const QStringList v = Captions(viewer);
        QVERIFY(v.contains(QStringLiteral(" Per Serving")));
        QVERIFY(v.contains(QStringLiteral(" Total ")) && v.contains(QStringLiteral(" Carbohydrate")));
        QVERIFY(v.contains(QStringLiteral("on a 2,000 calorie diet.  Your")));
        // label returns null for a name the form does not build; the viewer has no second serving
        // line.
        QVERIFY(!viewer.label(QStringLiteral("lbl2M")));

        const QString oneFootnote =
            QStringLiteral("* Percent Daily Values based on a 2,000 calorie diet.  Your daily values may differ.");
        // The other three forms share the one-line footnote and the joined Total Carbohydrate
        // caption.
        for (FactsPanel* p : {&analyser, &browser, &wizard}) {
            const QStringList c = Captions(*p);
            QVERIFY(c.contains(QStringLiteral("Total Carbohydrate")));
            QVERIFY(c.contains(oneFootnote));
            QVERIFY(!c.contains(QStringLiteral(" Total ")));
        }
        for (FactsPanel* p : {&browser, &wizard}) {
            QVERIFY(Captions(*p).contains(QStringLiteral("Serving Size")));
            QVERIFY(p->label(QStringLiteral("lbl2M")));
        }
        QVERIFY(Captions(analyser).contains(QStringLiteral(" Per Serving")));

        // Additional block for three of them, not the wizard.
        QVERIFY(viewer.additionalBlock() && analyser.additionalBlock() && browser.additionalBlock());
        QVERIFY(!wizard.additionalBlock());

        // A panel without a parent owns its block.
        QPointer<AdditionalInfoBlock> loose;
        {
            // No parent here, so the panel is destroyed at the closing brace; a QPointer goes null
            // when its object is deleted, which shows the block went with the panel.
            FactsPanel alone(Variant::Browser);
            loose = alone.additionalBlock();
            QVERIFY(loose);
        }
        QVERIFY(loose.isNull());

        // Only the wizard puts a blank before the percent sign, and only for some labels: fat
        // takes it and saturated fat does not, matching the expected list in the first test.
        QCOMPARE(FactsPanel::PercentSuffix(Variant::Wizard, QStringLiteral("lblFP")), QStringLiteral(" %"));
        QCOMPARE(FactsPanel::PercentSuffix(Variant::Wizard, QStringLiteral("lblSFP")), QStringLiteral("%"));
        QCOMPARE(FactsPanel::PercentSuffix(Variant::Viewer, QStringLiteral("lblFP")), QStringLiteral("%"));
    }

    void browserShowsAnIngredientsRecomputedLabel() {
        QWidget window;
        FactsPanel panel(Variant::Browser, &window);
        IngredientRecord r;
        // Name and measures are padded with blanks to fixed widths; the panel is expected to trim
        // them for display.
        r.Name = "Oat flakes" + std::string(50, ' ');
        r.Quantity1 = 0.5f;
        r.Measure1 = "cup" + std::string(27, ' ');
        r.Quantity2 = 0.0f;
        r.Measure2 = std::string(30, ' ');
        // The stored calories disagree with the grams on purpose, so the test shows the label is
        // recomputed rather than copied.
        r.Calories = 100;
        r.FatGrams = 1;
        r.CarbGrams = 10;
        r.ProteinGrams = 2;
        r.SatFatGrams = 0.25f;
        panel.IngredientFacts(r);
        QCOMPARE(Text(panel, "lblName"), QStringLiteral("Oat flakes"));
        QCOMPARE(Text(panel, "lbl1M"), QStringLiteral("0.5 cup"));
        QCOMPARE(Text(panel, "lbl2M"), QString());
        QCOMPARE(Text(panel, "lblCals"), QStringLiteral("57"));  // 9 + 40 + 8, not the stored 100
        // Saturated fat of 0.25 g is shown with one decimal as 0.2g, and its percent comes out as
        // 1%.
        QCOMPARE(Text(panel, "lblSFg"), QStringLiteral("0.2g"));
        QCOMPARE(Text(panel, "lblSFP"), QStringLiteral("1%"));
        const AdditionalInfo lines = panel.additionalBlock()->lines();
        // Shares of the recomputed 57 calories: fat 9/57 is 15.79, shown 15.8%; carbohydrate 40/57
        // is 70.18, shown 70.2%; protein 8/57 is 14.04, shown as 14% with no decimal.
        QCOMPARE(QString::fromStdString(lines.fat), QStringLiteral("15.8% of calories from Fat"));
        QCOMPARE(QString::fromStdString(lines.carbohydrate), QStringLiteral("70.2% from Carbohydrates"));
        QCOMPARE(QString::fromStdString(lines.protein), QStringLiteral("14% from Protein"));

        // Water: no calories, so no additional lines.
        IngredientRecord water = r;
        water.Name = "Water";
        // All grams are zero, so the recomputed calories are 0 even though Calories still holds
        // 100.
        water.FatGrams = water.CarbGrams = water.ProteinGrams = water.SatFatGrams = 0;
        panel.IngredientFacts(water);
        QCOMPARE(Text(panel, "lblCals"), QStringLiteral("0"));
        QCOMPARE(panel.additionalBlock()->lines(), AdditionalInfo{});
    }

    void additionalLinesAtZeroCaloriesFollowEachWindowsRule() {
        QWidget window;
        // For 210 calories: fat 90/210 is 42.86, shown 42.9%; carbohydrate 20 g times 4 is 80, and
        // 80/210 is 38.1%; protein 10 g times 4 is 40, and 40/210 is 19.05, shown 19%.
        const AdditionalInfo shown{"42.9% of calories from Fat", "38.1% from Carbohydrates", "19% from Protein"};
        NutrientTotals t;
        t.calories = 210;
        t.fatCalories = 90;
        t.carbohydrate = 20;
        t.protein = 10;

        // Analyser: an empty calories text leaves the lines; a 0 with no lines left
        // gives the zero shares.
        FactsPanel analyser(Variant::Analyser, &window);
        analyser.ShowFacts(t);
        // With calories shown, UpdateAdditionalInfo writes the shares and returns true.
        QVERIFY(analyser.UpdateAdditionalInfo());
        QCOMPARE(analyser.additionalBlock()->lines(), shown);
        // Blanking only the calories label is enough to stop the update; the shares stay from the
        // last run.
        analyser.setText(QStringLiteral("lblCals"), QString());
        QVERIFY(!analyser.UpdateAdditionalInfo(false));
        QCOMPARE(analyser.additionalBlock()->lines(), shown);
        // Zero totals put a 0 in the calories label; with true passed the old lines still stay,
        // and only with false are they replaced by the zero shares.
        analyser.ShowFacts(NutrientTotals{});
        QVERIFY(!analyser.UpdateAdditionalInfo(true));
        QCOMPARE(analyser.additionalBlock()->lines(), shown);
        QVERIFY(!analyser.UpdateAdditionalInfo(false));
        QCOMPARE(analyser.additionalBlock()->lines(),
                 (AdditionalInfo{"0% calories from Fat", "0% from Carbohydrates", "0% from Protein"}));

        // Viewer: unchanged. Browser: emptied.
        for (Variant v : {Variant::Viewer, Variant::Browser}) {
            // The same sequence on the other two forms: after a zero-calorie update the viewer
            // keeps its earlier lines while the browser clears them, and neither reports a write.
            FactsPanel panel(v, &window);
            panel.ShowFacts(t);
            panel.UpdateAdditionalInfo();
            panel.ShowFacts(NutrientTotals{});
            QVERIFY(!panel.UpdateAdditionalInfo());
            QCOMPARE(panel.additionalBlock()->lines(), v == Variant::Viewer ? shown : AdditionalInfo{});
        }
    }

    void panelIsPlacedInTwips() {
        QWidget window;
        FactsPanel viewer(Variant::Viewer, &window);
        FactsPanel browser(Variant::Browser, &window);
        QCOMPARE(viewer.size(), QSize(169, 386));  // 2535 x 5790 twips at 15 twips a pixel
        QCOMPARE(viewer.label(QStringLiteral("lblCals"))->pos(), QPoint(126, 108));   // 1890, 1620
        QCOMPARE(viewer.label(QStringLiteral("lblSFg"))->pos(), QPoint(85, 190));     // 1275, 2850
        QCOMPARE(viewer.label(QStringLiteral("lblPP"))->pos(), QPoint(126, 320));     // 1890, 4800
        // The name label's top and height differ between viewer and browser, so the two forms
        // place it from separate values.
        QCOMPARE(viewer.label(QStringLiteral("lblName"))->geometry(), QRect(7, 4, 159, 25));
        QCOMPARE(browser.label(QStringLiteral("lblName"))->geometry(), QRect(7, 0, 159, 30));
        QCOMPARE(browser.label(QStringLiteral("lbl2M"))->pos(), QPoint(70, 71));      // 1050, 1060

        // The background and the thick rule under the heading, read from the picture.
        viewer.ShowFacts(Fixture());
        // grab renders the panel at its own size, so the coordinates below are the panel's own
        // pixels.
        const QImage image = viewer.grab().toImage();
        // Column 2 is inside the panel but left of every label, so it shows the light background.
        QCOMPARE(image.pixelColor(2, 150), QColor(255, 255, 192));
        QCOMPARE(image.pixelColor(100, 35), QColor(Qt::black));  // rule at 525 twips, pen 3
        // 525 twips is row 35; row 38 lies past the three-wide rule and shows the background
        // again.
        QCOMPARE(image.pixelColor(100, 38), QColor(255, 255, 192));
        QCOMPARE(image.pixelColor(4, 186), QColor(255, 255, 192));  // the rule at 2790 starts at x 120
        // 120 twips is 8 pixels and 2790 twips is row 186, so x 4 falls before that rule and x 10
        // on it.
        QCOMPARE(image.pixelColor(10, 186), QColor(Qt::black));
        // Only when this variable names a directory are pictures of all four forms written there,
        // one PNG per form; otherwise the test saves nothing.
        const QString out = qEnvironmentVariable("QUILLAMET_GRAB_DIR");
        if (!out.isEmpty()) {
            for (auto [v, name] : {std::pair{Variant::Analyser, "analyser"}, std::pair{Variant::Viewer, "viewer"},
                                   std::pair{Variant::Browser, "browser"}, std::pair{Variant::Wizard, "wizard"}}) {
                FactsPanel p(v, &window);
                p.ShowFacts(Fixture());
                p.setText(QStringLiteral("lblName"), QStringLiteral("Pancakes with maple syrup"));
                p.setText(QStringLiteral("lbl1M"), QStringLiteral("Makes 4 servings"));
                p.grab().save(out + QLatin1Char('/') + QString::fromLatin1(name) + QStringLiteral(".png"));
            }
        }
    }

    void panelMakesTheRowsOfTheCoresTableForItsVariant() {
        QWidget window;
        // Each variant is paired with its form bit in the layout table; a row belongs to a form
        // when its forms mask has that bit.
        for (auto [variant, form] : {std::pair{Variant::Analyser, label_layout::kAnalyser},
                                     std::pair{Variant::Viewer, label_layout::kViewer},
                                     std::pair{Variant::Browser, label_layout::kBrowser},
                                     std::pair{Variant::Wizard, label_layout::kWizard}}) {
            FactsPanel panel(variant, &window);
            // Direct children only, in creation order, so labels held inside nested child widgets
            // are not counted.
            const QList<QLabel*> labels = panel.findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
            qsizetype at = 0;
            // Walks the table in its order and pairs each row of this form with the next label,
            // which checks that the panel builds the rows in table order as well as each row's
            // properties.
            for (const label_layout::LabelText& row : label_layout::Texts()) {
                if ((row.forms & form) == 0) continue;
                QVERIFY2(at < labels.size(), row.name);
                const QLabel* label = labels[at++];
                // Failure messages use the row's name for value rows and its caption otherwise.
                const QString what = QString::fromLatin1(row.isValue() ? row.name : row.caption);
                QCOMPARE(label->objectName(), QString::fromLatin1(row.name));
                QCOMPARE(label->text(), QString::fromLatin1(row.caption));
                // The rectangle is converted from twips by the platform helper, so the label
                // geometry must match it exactly.
                QCOMPARE(label->geometry(), platform::TwipsRect(row.left, row.top, row.width, row.height));
                QVERIFY2(label->font().family() == QString::fromLatin1(row.family), qPrintable(what));
                QVERIFY2(label->font().pointSizeF() == row.points, qPrintable(what));
                QVERIFY2(label->font().bold() == row.bold, qPrintable(what));
                QVERIFY2(label->wordWrap() == row.wrap, qPrintable(what));
                QCOMPARE(label->alignment(), (row.centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
                QCOMPARE(label->textFormat(), Qt::PlainText);
            }
            // No label is left over, so the panel builds nothing beyond the table's rows for its
            // form.
            QCOMPARE(at, labels.size());
        }
    }

    void upArrowIncreasesAndTheDisplaysFollow() {
        // An Analyser entry starts with whole 0 shown blank and no decimal point, the Fractions
        // look.
        QuantityEntry entry(Instance::Analyser);
        QSignalSpy changed(&entry, &QuantityEntry::changed);
        QCOMPARE(entry.wholeText(), QString());
        QVERIFY(!entry.decimalPointVisible());

        // Click the top arrow of the whole spinner twice.
        QScrollBar* whole = entry.wholeSpinner();
        // A fixed 17 by 60 size puts the point 8,3 on the scroll bar's top arrow.
        whole->resize(17, 60);
        // The scroll bar holds the whole part negated, as the typing test reads minus its value,
        // so the top arrow raises the whole by one.
        QTest::mouseClick(whole, Qt::LeftButton, {}, QPoint(8, 3));
        QTest::mouseClick(whole, Qt::LeftButton, {}, QPoint(8, 3));
        QCOMPARE(entry.whole(), 2);
        QCOMPARE(entry.wholeText(), QStringLiteral("2"));
        entry.stepFraction(5);
        QCOMPARE(entry.fractionText(), QStringLiteral("1/2"));
        QCOMPARE(entry.composedQuantity(), 2.5f);
        QCOMPARE(entry.QuantityText(), QStringLiteral("2 1/2"));
        // One changed signal per step: the two clicks and the fraction step.
        QCOMPARE(changed.count(), 3);

        // Whole 0 in Fractions shows a blank.
        entry.stepWhole(-2);
        QCOMPARE(entry.wholeText(), QString());
        QCOMPARE(entry.QuantityText(), QStringLiteral("1/2"));
        QCOMPARE(entry.composedQuantity(), 0.5f);
        entry.stepWhole(-1);  // stops at 0
        QCOMPARE(entry.whole(), 0);
        // With whole 0 and the fraction back at its blank step, the quantity text becomes Error
        // and the composed value 0.
        entry.stepFraction(-5);
        QCOMPARE(entry.QuantityText(), QStringLiteral("Error"));
        QCOMPARE(entry.composedQuantity(), 0.0f);
        // Steps are clamped: the whole stops at 1000, and a fraction step of 20 stops at the last
        // step, which composes as .875.
        entry.stepWhole(1005);
        QCOMPARE(entry.whole(), 1000);
        entry.stepFraction(20);
        QCOMPARE(entry.composedQuantity(), 1000.875f);
    }

    void modeSwitchReturnsTheFractionToZeroAndKeepsTheWhole() {
        QuantityEntry entry(Instance::Analyser);
        entry.stepWhole(3);
        entry.stepFraction(8);
        QCOMPARE(entry.fractionText(), QStringLiteral("3/4"));
        QSignalSpy changed(&entry, &QuantityEntry::changed);
        // Option 1 is Decimals; switching moves the fraction from 3/4 back to index 0, and that
        // move is the one change signalled.
        entry.modeOption(1)->click();
        QCOMPARE(changed.count(), 1);  // the fraction spinner moved back to 0
        QCOMPARE(entry.mode(), QuantityMode::Decimals);
        QCOMPARE(entry.fractionIndex(), 0);
        QCOMPARE(entry.fractionText(), QStringLiteral("0"));
        QCOMPARE(entry.whole(), 3);
        QCOMPARE(entry.wholeText(), QStringLiteral("3"));
        QVERIFY(entry.decimalPointVisible());
        QCOMPARE(entry.composedQuantity(), 3.0f);
        // In Decimals the fraction index is the tenths digit, so step 5 gives .5.
        entry.stepFraction(5);
        QCOMPARE(entry.QuantityText(), QStringLiteral("3.5"));
        entry.stepWhole(-3);
        // Unlike Fractions, Decimals shows a whole 0 as 0, giving 0.5.
        QCOMPARE(entry.QuantityText(), QStringLiteral("0.5"));

        // The fraction is at 0 before the switch back, so no spinner moves and no change is
        // signalled.
        entry.stepFraction(-5);
        changed.clear();
        entry.modeOption(0)->click();
        QCOMPARE(entry.fractionText(), QString());
        QVERIFY(!entry.decimalPointVisible());
        QCOMPARE(changed.count(), 0);  // nothing moved
        // Reset returns to Fractions with whole 0 and the blank step, which reads as Error.
        entry.Reset();
        QCOMPARE(entry.mode(), QuantityMode::Fractions);
        QCOMPARE(entry.whole(), 0);
        QCOMPARE(entry.QuantityText(), QStringLiteral("Error"));
    }

    void wizardInstancesStartInDecimalsAndDifferOnTheModeClick() {
        // Both wizard instances start in Decimals with both displays showing 0.
        QuantityEntry first(Instance::WizardFirst);
        QuantityEntry second(Instance::WizardSecond);
        for (QuantityEntry* e : {&first, &second}) {
            QCOMPARE(e->wholeText(), QStringLiteral("0"));
            QCOMPARE(e->fractionText(), QStringLiteral("0"));
            QCOMPARE(e->mode(), QuantityMode::Decimals);
            QVERIFY(e->decimalPointVisible());
            // The two instances name their whole display differently.
            QVERIFY(e->findChild<QLineEdit*>(e == &first ? QStringLiteral("txtOnes") : QStringLiteral("txtOnes2")));
        }
        QSignalSpy firstChanged(&first, &QuantityEntry::changed);
        QSignalSpy secondChanged(&second, &QuantityEntry::changed);
        // Switching to Fractions with the fraction at 0: the first instance re-shows its fraction
        // and signals a change, while the second leaves the text and signals nothing.
        first.modeOption(0)->click();
        second.modeOption(0)->click();
        QCOMPARE(first.fractionText(), QString());  // refreshed
        QCOMPARE(firstChanged.count(), 1);
        QCOMPARE(second.fractionText(), QStringLiteral("0"));  // at index 0: left as it was
        QCOMPARE(secondChanged.count(), 0);

        // Away from index 0, the second instance does reset and signal on the switch to Decimals:
        // one change for the step and one for the reset.
        second.stepFraction(2);
        QCOMPARE(second.fractionText(), QStringLiteral("1/4"));
        second.modeOption(1)->click();
        QCOMPARE(second.fractionText(), QStringLiteral("0"));
        QCOMPARE(secondChanged.count(), 2);
    }

    void typedDigitsAndStepsMoveTheSpinnersAsClicksDo() {
        // The typing rules hold for all three instances, so each runs the same sequence.
        for (Instance instance : {Instance::Analyser, Instance::WizardFirst, Instance::WizardSecond}) {
            QuantityEntry entry(instance);
            QSignalSpy changed(&entry, &QuantityEntry::changed);
            QLineEdit* whole = entry.wholeDisplay();
            QLineEdit* fraction = entry.fractionDisplay();
            // The displays take keyboard input rather than only mirroring the spinners.
            QVERIFY(!whole->isReadOnly() && whole->focusPolicy() != Qt::NoFocus);
            whole->selectAll();
            // Typing into a selected display replaces its text, and each keystroke that leaves a
            // valid number moves the spinner.
            QTest::keyClicks(whole, QStringLiteral("120"));
            QCOMPARE(entry.whole(), 120);
            QCOMPARE(-entry.wholeSpinner()->value(), 120);
            QCOMPARE(changed.count(), 3);  // 1, 12, 120: one change a keystroke, as a click
            // What the entry cannot hold stays as typed and is refused in place (the
            // display says why); it takes nothing, so the entry holds what it held before
            // the typing began.
            QTest::keyClicks(whole, QStringLiteral("0"));
            QCOMPARE(whole->text(), QStringLiteral("1200"));
            QCOMPARE(entry.whole(), 0);
            QVERIFY2(entry.refusal().contains(QStringLiteral("at most 1000")), qPrintable(entry.refusal()));
            // The refusal text is also set as the display's tooltip, and both clear together once
            // a value is taken.
            QCOMPARE(whole->toolTip(), entry.refusal());
            QTest::keyClick(whole, Qt::Key_Backspace);  // "120" again: taken, the refusal gone
            QVERIFY(entry.refusal().isEmpty());
            QVERIFY(whole->toolTip().isEmpty());
            QCOMPARE(entry.whole(), 120);
            // PageUp and PageDown step by 10 and the arrow keys by 1: 120, 130, 120, then 119.
            QTest::keyClick(whole, Qt::Key_PageUp);
            QCOMPARE(entry.whole(), 130);
            QTest::keyClick(whole, Qt::Key_PageDown);
            QTest::keyClick(whole, Qt::Key_Down);
            QCOMPARE(entry.whole(), 119);
            QCOMPARE(whole->text(), QStringLiteral("119"));

            // A step of the mode in the fraction display; other steps are refused.
            entry.modeOption(0)->click();
            fraction->selectAll();
            QTest::keyClicks(fraction, QStringLiteral("3/4"));
            QCOMPARE(entry.fractionIndex(), 8);
            QCOMPARE(entry.QuantityText(), QStringLiteral("119 3/4"));
            fraction->selectAll();
            QTest::keyClicks(fraction, QStringLiteral("1/5"));
            // The refused text stays in the display while the spinner keeps step 8.
            QCOMPARE(fraction->text(), QStringLiteral("1/5"));
            QVERIFY(entry.refusal().contains(QStringLiteral("1/5 is not a step")));
            QCOMPARE(entry.fractionIndex(), 8);
            QCOMPARE(entry.QuantityText(), QStringLiteral("119 3/4"));  // the refused step is not read
            entry.modeOption(1)->click();
            fraction->selectAll();
            // In Decimals a single digit is typed for the tenths.
            QTest::keyClicks(fraction, QStringLiteral("5"));
            QCOMPARE(entry.fractionIndex(), 5);
            QCOMPARE(entry.QuantityText(), QStringLiteral("119.5"));
            QTest::keyClicks(fraction, QStringLiteral("5"));  // one digit only
            QCOMPARE(fraction->text(), QStringLiteral("55"));
            QVERIFY(!entry.refusal().isEmpty());
            QCOMPARE(entry.QuantityText(), QStringLiteral("119"));  // "55" is not 5 and a bit more
            // Backspace leaves 5, which is taken again.
            QTest::keyClick(fraction, Qt::Key_Backspace);
            QCOMPARE(entry.QuantityText(), QStringLiteral("119.5"));

            // A blank whole part reads as 0 and stays blank while typed.
            whole->selectAll();
            // Emptying the whole display is taken as 0 without writing a 0 into it.
            QTest::keyClick(whole, Qt::Key_Backspace);
            QCOMPARE(entry.whole(), 0);
            QCOMPARE(whole->text(), QString());
            QCOMPARE(entry.QuantityText(), QStringLiteral("0.5"));
        }
    }

    // A quantity typed as a cook writes it, in either display, sets both parts and the
    // mode a fraction or a decimal gives; what no step holds is refused in place.
    void quantitiesTypedAsWrittenSetBothParts() {
        // One typed text and what the entry must hold and show after it; index is the fraction
        // step, and the two Shown fields are the displays' texts.
        struct Case {
            const char* text;
            bool inWholeDisplay;
            int whole;
            int index;
            QuantityMode mode;
            const char* refusal;  // empty: taken
            const char* wholeShown;
            const char* fractionShown;
        };
        // The display typed in keeps the cook's text until the cook leaves it; the other
        // shows its part at once.
        const Case cases[] = {
            {"1 1/2", true, 1, 5, QuantityMode::Fractions, "", "1 1/2", "1/2"},
            {"1.5", true, 1, 5, QuantityMode::Decimals, "", "1.5", "5"},
            {"\u00BD", true, 0, 5, QuantityMode::Fractions, "", "\u00BD", "1/2"},
            {"3/4", false, 2, 8, QuantityMode::Fractions, "", "2", "3/4"},
            {"2 1/4", false, 2, 2, QuantityMode::Fractions, "", "2", "2 1/4"},
            {"1.25", true, 2, 0, QuantityMode::Decimals, "1.2 or 1.3", "1.25", "0"},
            {"1/5", true, 2, 0, QuantityMode::Decimals, "not a step", "1/5", "0"},
            {"5000", true, 2, 0, QuantityMode::Decimals, "at most 1000", "5000", "0"},
            {"one", true, 2, 0, QuantityMode::Decimals, "not a quantity", "one", "0"},
        };
        // Each case starts a fresh entry at whole 2, index 0 in Decimals, so a refused text must
        // leave exactly 2, 0 and Decimals, as the refused rows expect.
        for (const Case& c : cases) {
            QuantityEntry entry(Instance::Analyser);
            entry.enterQuantity(2, 0, QuantityMode::Decimals);  // what the cook had before
            QLineEdit* box = c.inWholeDisplay ? entry.wholeDisplay() : entry.fractionDisplay();
            box->selectAll();
            QTest::keyClicks(box, QString::fromUtf8(c.text));
            // The refusal is empty exactly when the case expects none and otherwise contains the
            // expected phrase; an empty phrase is contained in any text, so the second check
            // passes for taken cases.
            QVERIFY2(entry.refusal().isEmpty() == std::string_view(c.refusal).empty(),
                     qPrintable(QString::fromUtf8(c.text) + QStringLiteral(": ") + entry.refusal()));
            QVERIFY2(entry.refusal().contains(QString::fromUtf8(c.refusal)), qPrintable(entry.refusal()));
            QCOMPARE(entry.whole(), c.whole);
            QCOMPARE(entry.fractionIndex(), c.index);
            QCOMPARE(entry.mode(), c.mode);
            QCOMPARE(entry.wholeDisplay()->text(), QString::fromUtf8(c.wholeShown));
            QCOMPARE(entry.fractionDisplay()->text(), QString::fromUtf8(c.fractionShown));
            // The recipe line's quantity is what the spinners hold, whatever was typed.
            if (std::string_view(c.refusal).empty()) {
                // Built from the same free functions that format the displays, so the entry's line
                // must agree with them for the spinners' values.
                QCOMPARE(entry.QuantityText(),
                         QString::fromStdString(QuantityText(WholeDisplayText(c.whole, c.mode),
                                                             FractionDisplayText(c.index, c.mode),
                                                             c.mode == QuantityMode::Fractions)));
            }
        }
    }

    void leavingADisplayShowsTheValueItHolds() {
        QWidget window;
        // Both widgets are owned by the window, which deletes them; the window is shown so focus
        // can move between them.
        auto* entry = new QuantityEntry(Instance::Analyser, &window);
        auto* other = new QLineEdit(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // 1/ is not a full step; moving focus away puts the display back to the blank fraction
        // step.
        entry->fractionDisplay()->setFocus();
        QTest::keyClicks(entry->fractionDisplay(), QStringLiteral("1/"));
        entry->wholeDisplay()->setFocus();
        // Leading zeros are taken as 7 while typing, and the display keeps 007 until focus leaves
        // it.
        QTest::keyClicks(entry->wholeDisplay(), QStringLiteral("007"));
        QCOMPARE(entry->fractionDisplay()->text(), QString());  // "1/" went back to the blank step
        QCOMPARE(entry->QuantityText(), QStringLiteral("7"));
        other->setFocus();
        QCOMPARE(entry->wholeDisplay()->text(), QStringLiteral("7"));  // as the spinner holds it
        QCOMPARE(entry->QuantityText(), QStringLiteral("7"));
    }

    // A click in a display that shows "0" and a digit typed: the digit replaces it.
    void aClickedDisplayTakesTheTypedValueInPlaceOfItsOwn() {
        QWidget window;
        auto* entry = new QuantityEntry(Instance::WizardFirst, &window);
        window.show();
        // Waits for activation as well as exposure, since the click must give the display focus.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        for (QLineEdit* box : {entry->fractionDisplay(), entry->wholeDisplay()}) {
            QCOMPARE(box->text(), QStringLiteral("0"));
            // A click near the right edge of a display showing 0 selects its text, so the typed 5
            // replaces it instead of giving 05.
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 3, box->height() / 2));
            QTRY_VERIFY(box->hasSelectedText());
            QTest::keyClicks(box, QStringLiteral("5"));
        }
        QCOMPARE(entry->whole(), 5);
        QCOMPARE(entry->fractionIndex(), 5);
        QCOMPARE(entry->QuantityText(), QStringLiteral("5.5"));
    }

    void showQuantityPicksTheModeAndTheStep_data() {
        QTest::addColumn<float>("quantity");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("whole");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("wholeText");
        QTest::addColumn<QString>("fractionText");
        // 2.125 is whole 2 and 1/8, which is Fractions step 1.
        QTest::newRow("2.125") << 2.125f << int(QuantityMode::Fractions) << 2 << 1 << "2" << "1/8";
        // 2.333 lands on 1/3, Fractions step 3.
        QTest::newRow("2.333") << 2.333f << int(QuantityMode::Fractions) << 2 << 3 << "2" << "1/3";
        // 2.3 matches no fraction step, so it shows in Decimals with tenths digit 3.
        QTest::newRow("2.3") << 2.3f << int(QuantityMode::Decimals) << 2 << 3 << "2" << "3";
        // A whole number shows in Decimals with fraction 0.
        QTest::newRow("3") << 3.0f << int(QuantityMode::Decimals) << 3 << 0 << "3" << "0";
        // Whole 0 in Fractions shows blank.
        QTest::newRow("0.5") << 0.5f << int(QuantityMode::Fractions) << 0 << 5 << "" << "1/2";
    }
    void showQuantityPicksTheModeAndTheStep() {
        QFETCH(float, quantity);
        QFETCH(int, mode);
        QFETCH(int, whole);
        QFETCH(int, index);
        QFETCH(QString, wholeText);
        QFETCH(QString, fractionText);
        for (Instance instance : {Instance::WizardFirst, Instance::WizardSecond}) {
            QuantityEntry entry(instance);
            // Start from another state so every part must move.
            entry.stepWhole(7);
            entry.modeOption(0)->click();
            entry.stepFraction(9);
            // ShowQuantity sets the mode, both parts and the checked mode option in one call.
            entry.ShowQuantity(quantity);
            QCOMPARE(int(entry.mode()), mode);
            QCOMPARE(entry.whole(), whole);
            QCOMPARE(entry.fractionIndex(), index);
            QCOMPARE(entry.wholeText(), wholeText);
            QCOMPARE(entry.fractionText(), fractionText);
            QCOMPARE(entry.decimalPointVisible(), mode == int(QuantityMode::Decimals));
            // modeOption takes the mode's int value as its index, 0 for Fractions and 1 for
            // Decimals, as the clicks above use.
            QCOMPARE(entry.modeOption(mode)->isChecked(), true);
        }
    }
};

// QTEST_MAIN creates the application object the widget tests need and runs each private slot above
// as a test.
QTEST_MAIN(ControlsTest)
#include "controls_test.moc"
