// The settings of File, Settings…: the way labels count calories, applied at once to
// every open label and kept for the next start, and the window size, kept for the
// next start and taken there as Qt's scale factor. Every program here keeps its
// settings in the fixture's own folder.
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <optional>

#include "analyser/AnalyserWindow.h"
#include "browser/IngredientBrowser.h"
#include "controls/FactsPanel.h"
#include "controls/LabelPlace.h"
#include "platform/UserSettings.h"
#include "shell/MainWindow.h"
#include "store/recipe_format.h"
#include "store/recipes.h"
#include "support/gui/GuiTest.h"
#include "support/gui/ListTexts.h"
#include "support/gui/Pantry.h"
#include "support/records.h"
#include "viewer/RecipeViewer.h"

using namespace quillamet;
using platform::MsgAnswer;
using testing::Q;

namespace {

// The three labels that count calories: the analyser's, the viewer's and the
// browser's, each as it shows now.
struct Labels {
    PanelTexts analyser, viewer, browser;
};

// Every text of a label in one string, so that a difference reads in the failure.
QString Described(const PanelTexts& panel) {
    QStringList texts{QString::fromStdString(panel.lblName), QString::fromStdString(panel.lbl1M),
                      QString::fromStdString(panel.lbl2M)};
    for (const auto& [name, member] : FactsTexts::Fields()) {
        texts.append(QString::fromLatin1(name.data(), qsizetype(name.size())) + QLatin1Char('=') +
                     QString::fromStdString(panel.values.*member));
    }
    const AdditionalInfo& a = panel.additional;
    for (const std::string* line : {&a.fat, &a.carbohydrate, &a.protein, &a.calories}) {
        texts.append(QString::fromStdString(*line));
    }
    return texts.join(QLatin1Char('|'));
}

QString Calories(const PanelTexts& panel) { return QString::fromStdString(panel.values.lblCals); }

// What the dialog is to be set to, and whether OK or Cancel closes it.
struct Choice {
    CaloriesMode calories;
    const char* windowSize;  // as the list shows it
    bool ok = true;
};

}  // namespace

class SettingsTest : public testing::ProgramTest {
    Q_OBJECT

    QString settingsFile() const { return QString::fromStdString(app().settingsFile().string()); }

    // The pancake pantry with a glass of red wine, and a wine bread for two.
    void saveFiles() {
        IngredientTable table;
        table.records = testing::Pantry();
        table.records.push_back(testing::RedWine());
        QVERIFY(SaveIngredients(table, app().folder()).ok());
        RecipeStore store;
        QVERIFY(AppendRecipe(store, "Wine bread", "2",
                             {IngredientLine("Flour", true, "1", "cup"), IngredientLine("Red wine", true, "1", "glass")},
                             "Bake.", app().folder())
                    .ok());
    }

    // A cup of flour in the analyser, the wine bread in the viewer, the wine in the
    // browser.
    void showThreeLabels() {
        app().chooseIngredient("Flour");
        app().setQuantity(1, 0);
        app().chooseMeasure(Q("cup"));
        app().pressAdd();
        QVERIFY(app().chooseRecipe("Wine bread"));
        QVERIFY(app().chooseInBrowser("Red wine"));
    }

    Labels labels() {
        shell::Program& p = app().program();
        return {p.analyser()->panel()->texts(), p.viewer()->panel()->texts(), p.browser()->panel()->texts()};
    }

    // Opens File, Settings…; the dialog is to show `shown` when it opens, and is set
    // to `choice`.
    void settings(CaloriesMode shownCalories, const char* shownSize, Choice choice) {
        m_dialogs->expect([=](QDialog& d) {
            QCOMPARE(d.objectName(), Q("SettingsFrm"));
            auto* derived = d.findChild<QRadioButton*>(Q("optCaloriesDerived"));
            auto* entered = d.findChild<QRadioButton*>(Q("optCaloriesEntered"));
            auto* size = d.findChild<QComboBox*>(Q("cboWindowSize"));
            QVERIFY(derived && entered && size);
            QCOMPARE(entered->isChecked(), shownCalories == CaloriesMode::Entered);
            QCOMPARE(derived->isChecked(), shownCalories == CaloriesMode::Derived);
            QCOMPARE(size->currentText(), Q(shownSize));
            (choice.calories == CaloriesMode::Entered ? entered : derived)->click();
            size->setCurrentIndex(size->findText(Q(choice.windowSize)));
            d.findChild<QPushButton*>(Q(choice.ok ? "OkCmd" : "CancelCmd"))->click();
        });
        app().tool("Settings");
    }

    // Each label as the other mode shows it: the same texts but the calories and
    // the note.
    static PanelTexts WithCalories(PanelTexts panel, const char* calories, const char* note) {
        panel.values.lblCals = calories;
        panel.additional.calories = note;
        return panel;
    }

private slots:
    // The analyser, the viewer and the browser show their labels again as soon as
    // OK is pressed; Cancel changes nothing; back to the default, every text is as
    // it was.
    void everyOpenLabelFollowsTheCaloriesChoice() {
        saveFiles();
        QVERIFY(app().start());
        showThreeLabels();
        const Labels before = labels();
        QCOMPARE(Calories(before.analyser), Q("444"));
        QCOMPARE(Calories(before.viewer), Q("235"));
        QCOMPARE(Calories(before.browser), Q("26"));

        settings(CaloriesMode::Derived, "100 %", {CaloriesMode::Entered, "100 %", /*ok=*/false});
        QCOMPARE(Described(labels().analyser), Described(before.analyser));
        QCOMPARE(Described(labels().viewer), Described(before.viewer));
        QCOMPARE(Described(labels().browser), Described(before.browser));
        QVERIFY(!std::filesystem::exists(app().settingsFile()));

        settings(CaloriesMode::Derived, "100 %", {CaloriesMode::Entered, "100 %"});
        const Labels entered = labels();
        QCOMPARE(Described(entered.analyser), Described(WithCalories(before.analyser, "455", "Calories as entered")));
        QCOMPARE(Described(entered.viewer), Described(WithCalories(before.viewer, "290", "Calories as entered")));
        QCOMPARE(Described(entered.browser), Described(WithCalories(before.browser, "125", "Calories as entered")));
        QCOMPARE(app().program().browser()->panel()->additionalBlock()->caloriesNote()->text(),
                 Q("Calories as entered"));

        // The analyser goes on counting so as lines come and go.
        app().chooseIngredient("Red wine");
        app().setQuantity(1, 0);
        app().chooseMeasure(Q("glass"));
        app().pressAdd();
        QCOMPARE(Calories(labels().analyser), Q("580"));

        settings(CaloriesMode::Entered, "100 %", {CaloriesMode::Derived, "100 %"});
        QCOMPARE(Calories(labels().analyser), Q("470"));  // 11 + 4 × 101.7 + 4 × 13.1
        QCOMPARE(QString::fromStdString(labels().analyser.additional.calories), QString());
        QCOMPARE(Described(labels().viewer), Described(before.viewer));
        QCOMPARE(Described(labels().browser), Described(before.browser));
    }

    // Both choices are written at OK and are there at the next start: the labels
    // count as chosen from the first, and the dialog shows them.
    void choicesAreKeptForTheNextStart() {
        saveFiles();
        QVERIFY(app().start());
        settings(CaloriesMode::Derived, "100 %", {CaloriesMode::Entered, "150 %"});
        const platform::UserSettings written(settingsFile());
        QCOMPARE(written.caloriesMode(), CaloriesMode::Entered);
        QCOMPARE(written.windowSizePercent(), 150);

        app().stop();
        QVERIFY(app().start());
        QVERIFY(app().chooseInBrowser("Red wine"));
        QCOMPARE(Calories(labels().browser), Q("125"));
        QCOMPARE(QString::fromStdString(labels().browser.additional.calories), Q("Calories as entered"));
        settings(CaloriesMode::Entered, "150 %", {CaloriesMode::Derived, "100 %", /*ok=*/false});
        QCOMPARE(platform::UserSettings(settingsFile()).windowSizePercent(), 150);
    }

    // A settings file that cannot be written is told; the choice applies all the
    // same until the program closes.
    void settingsThatCannotBeWrittenAreToldAndStillApply() {
        saveFiles();
        // A file where the settings' folder should be.
        std::ofstream(app().settingsFile().parent_path()) << "in the way";
        QVERIFY(app().start());
        QVERIFY(app().chooseInBrowser("Red wine"));
        m_messages->expect(MsgAnswer::Ok, [this](const platform::MessageRequest& box) {
            QCOMPARE(box.title, Q("Settings Not Kept"));
            QCOMPARE(box.icon, platform::MsgIcon::Exclamation);
            QVERIFY2(box.text.contains(settingsFile()), qPrintable(box.text));
        });
        settings(CaloriesMode::Derived, "100 %", {CaloriesMode::Entered, "125 %"});
        QCOMPARE(Calories(labels().browser), Q("125"));
    }

    // The US or EU label takes the classic label's place in the analyser, the viewer
    // and the browser as soon as it is chosen, and at the next start; the serving size
    // and the weight when cooked the cook gives a stored recipe are on its label and
    // stay with it; back to the classic label, every classic text is as it was.
    void todaysLabelsTakeTheClassicLabelsPlace() {
        saveFiles();
        QVERIFY(app().start());
        showThreeLabels();
        const Labels before = labels();
        shell::Program& p = app().program();
        const auto chooseLabel = [this](const char* option) {
            m_dialogs->expect([=](QDialog& d) {
                auto* choice = d.findChild<QRadioButton*>(Q(option));
                QVERIFY(choice);
                choice->click();
                d.findChild<QPushButton*>(Q("OkCmd"))->click();
            });
            app().tool("Settings");
        };
        const auto shownTexts = [](controls::LabelPlace* place) {
            QWidget* frame = place->current()->parentWidget();
            if (!place->current()->isVisibleTo(frame) || place->classic()->isVisibleTo(frame)) return QString();
            return place->current()->texts().join(QLatin1Char('|'));
        };

        chooseLabel("optLabelUs");
        QCOMPARE(platform::UserSettings(settingsFile()).labelKind(), LabelKind::Us);
        for (controls::LabelPlace* place : {p.analyser()->labelPlace(), p.viewer()->labelPlace()}) {
            const QString texts = shownTexts(place);
            QVERIFY2(texts.startsWith(Q("Nutrition Facts|")), qPrintable(texts));
            QVERIFY2(texts.contains(Q("Total Sugars")) && texts.contains(Q("% Daily Value*")), qPrintable(texts));
        }
        QVERIFY(shownTexts(p.viewer()->labelPlace()).contains(Q("2 servings per recipe")));
        QVERIFY(shownTexts(p.browser()->labelPlace()).contains(Q("1 glass")));

        // The wine has no weight: the serving's grams wait for the weight when cooked.
        QVERIFY(shownTexts(p.viewer()->labelPlace()).contains(Q("|1 serving|")));
        m_messages->expect(MsgAnswer::Ok, [](const platform::MessageRequest& box) {
            QCOMPARE(box.title, Q("Weight When Cooked"));
        });
        m_dialogs->expect([](QDialog& d) {
            QCOMPARE(d.objectName(), Q("ServingFrm"));
            auto* size = d.findChild<QLineEdit*>(Q("txtServingSize"));
            auto* weight = d.findChild<QLineEdit*>(Q("txtCookedWeight"));
            QTest::keyClicks(size, Q("1 slice"));
            QTest::keyClicks(weight, Q("-3"));
            d.findChild<QPushButton*>(Q("OkCmd"))->click();
            QVERIFY(d.result() != QDialog::Accepted);  // told, and still open
            weight->clear();
            QTest::keyClicks(weight, Q("400"));
            d.findChild<QPushButton*>(Q("OkCmd"))->click();
        });
        QTest::mouseClick(p.viewer()->labelPlace()->extrasButton(), Qt::LeftButton);
        QVERIFY2(shownTexts(p.viewer()->labelPlace()).contains(Q("|1 slice (200g)|")),
                 qPrintable(shownTexts(p.viewer()->labelPlace())));

        chooseLabel("optLabelEu");
        QVERIFY(shownTexts(p.viewer()->labelPlace()).startsWith(Q("Nutrition declaration|")));
        QVERIFY(shownTexts(p.viewer()->labelPlace()).contains(Q("Portion: 1 slice (200g)")));

        app().stop();
        QVERIFY(app().start());
        QVERIFY(app().chooseRecipe("Wine bread"));
        shell::Program& again = app().program();
        QVERIFY(shownTexts(again.viewer()->labelPlace()).contains(Q("Portion: 1 slice (200g)")));

        chooseLabel("optLabelClassic");
        QVERIFY(app().chooseInBrowser("Red wine"));
        QCOMPARE(shownTexts(again.viewer()->labelPlace()), QString());
        QCOMPARE(Described(again.viewer()->panel()->texts()), Described(before.viewer));
        QCOMPARE(Described(again.browser()->panel()->texts()), Described(before.browser));
        QCOMPARE(again.viewer()->extraHeight(), 0.0);
    }

    // A settings file that holds no settings is told once at start, the defaults are
    // used, and the next change writes it anew without telling a failure.
    void anUnreadableSettingsFileIsToldAndReplaced() {
        saveFiles();
        std::filesystem::create_directories(app().settingsFile().parent_path());
        std::ofstream(app().settingsFile(), std::ios::binary) << std::string("\x01\xff[[[\0\x02=\n\xfe", 10);
        QVERIFY(platform::UserSettings(settingsFile()).unreadable());
        m_messages->expect(MsgAnswer::Ok, [this](const platform::MessageRequest& box) {
            QCOMPARE(box.title, Q("Settings Not Read"));
            QVERIFY2(box.text.contains(settingsFile()), qPrintable(box.text));
        });
        QVERIFY(app().start());
        settings(CaloriesMode::Derived, "100 %", {CaloriesMode::Entered, "125 %"});  // no "Settings Not Kept"
        const platform::UserSettings written(settingsFile());
        QVERIFY(!written.unreadable());
        QCOMPARE(written.caloriesMode(), CaloriesMode::Entered);
        QCOMPARE(written.windowSizePercent(), 125);
    }

    // The stored window size becomes QT_SCALE_FACTOR before the application starts,
    // unless the environment sets it already; 100 % and anything not offered ask for
    // no scaling.
    void windowSizeBecomesTheScaleFactor_data() {
        QTest::addColumn<QByteArray>("stored");  // the settings file; empty: none
        QTest::addColumn<QByteArray>("preset");  // QT_SCALE_FACTOR before; empty: unset
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("150 %") << QByteArray("[windows]\nsize=150\n") << QByteArray() << QByteArray("1.5");
        QTest::newRow("200 %") << QByteArray("[windows]\nsize=200\n") << QByteArray() << QByteArray("2");
        QTest::newRow("100 %") << QByteArray("[windows]\nsize=100\n") << QByteArray() << QByteArray();
        QTest::newRow("the environment wins") << QByteArray("[windows]\nsize=175\n") << QByteArray("1.1")
                                              << QByteArray("1.1");
        QTest::newRow("a size not offered") << QByteArray("[windows]\nsize=130\n") << QByteArray() << QByteArray();
        QTest::newRow("no file") << QByteArray() << QByteArray() << QByteArray();
    }
    void windowSizeBecomesTheScaleFactor() {
        QFETCH(QByteArray, stored);
        QFETCH(QByteArray, preset);
        QFETCH(QByteArray, expected);
        const std::filesystem::path file = app().settingsFile();
        if (!stored.isEmpty()) {
            std::filesystem::create_directories(file.parent_path());
            std::ofstream(file) << stored.toStdString();
        }
        // The test's own environment comes back whatever happens.
        struct Restore {
            std::optional<QByteArray> saved = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
                                                  ? std::optional(qgetenv("QT_SCALE_FACTOR"))
                                                  : std::nullopt;
            ~Restore() { saved ? qputenv("QT_SCALE_FACTOR", *saved) : qunsetenv("QT_SCALE_FACTOR"); }
        } restore;
        preset.isEmpty() ? qunsetenv("QT_SCALE_FACTOR") : qputenv("QT_SCALE_FACTOR", preset);

        const bool set = platform::ApplyWindowSize(platform::UserSettings(settingsFile()));
        QCOMPARE(qEnvironmentVariableIsSet("QT_SCALE_FACTOR"), !expected.isEmpty());
        QCOMPARE(qgetenv("QT_SCALE_FACTOR"), expected);
        QCOMPARE(set, !expected.isEmpty() && preset.isEmpty());
    }
};

QTEST_MAIN(SettingsTest)
#include "settings_test.moc"
