// The import window at the scale of a real release: foods with missing figures
// marked and held back from "Check All Shown", foods that cannot be imported told
// with why, long summaries shown whole, searches starting at the top, and a failed
// read leaving nothing of the previous table to import.

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <filesystem>
#include <map>

#include "data/DataStores.h"
#include "importer/FoodImportWindow.h"
#include "importer/FoodListModel.h"
#include "platform/Help.h"
#include "store/ingredients.h"
#include "support/gui/AbbrevLine.h"
#include "support/gui/GuiTest.h"
#include "support/gui/ListTexts.h"
#include "support/temp_dir.h"

using namespace quillamet;

namespace {

QString Q(const char* s) { return QString::fromUtf8(s); }

// Release 25 as Quillamet ships it.
const std::filesystem::path kRelease25 = std::filesystem::path(QUILLAMET_RESOURCES_DIR) / "usda";

std::string Line(const std::map<int, std::string>& set) { return testing::AbbrevLine(set); }

// Milk and bread as the releases give them; an egg without figures for fiber and
// saturated fat; a food with a negative fat.
std::string Tables() {
    return Line({{0, "~01077~"}, {1, "~MILK,WHOLE~"}, {3, "61"}, {4, "3.15"}, {5, "3.25"}, {7, "4.8"}, {15, "43"},
                 {48, "244"}, {49, "~1 cup~"}, {51, "~~"}}) +
           Line({{0, "~18075~"}, {1, "~BREAD,WHEAT~"}, {3, "266"}, {4, "7.64"}, {5, "3.29"}, {7, "50.61"},
                 {48, "25"}, {49, "~1 slice~"}, {51, "~~"}}) +
           Line({{0, "~01123~"}, {1, "~EGG,WHOLE,RAW~"}, {3, "143"}, {4, "12.56"}, {5, "9.51"}, {7, "0.72"},
                 {8, ""}, {44, ""}, {48, "50"}, {49, "~1 large~"}, {51, "~~"}}) +
           Line({{0, "~99999~"}, {1, "~BROKEN,FOOD~"}, {5, "-1"}, {49, "~~"}, {51, "~~"}});
}


}  // namespace

class ImporterScaleTest : public testing::WindowTest<importer::FoodImportWindow> {
    Q_OBJECT

    std::unique_ptr<testing::TempDir> m_tables;

    void setUp() override {
        WindowTest::setUp();
        m_tables = std::make_unique<testing::TempDir>();
        m_tables->write("ABBREV.txt", Tables());
    }

    void open(const QString& folder) {
        IngredientTable empty;
        QVERIFY(SaveIngredients(empty, this->folder()).ok());
        loadStores(Load::Ingredients);
        m_window = std::make_unique<importer::FoodImportWindow>(*m_stores, *m_help, QStringList{folder});
        m_window->Load();
        m_window->show();
    }
    QString tablesFolder() const { return QString::fromStdString(m_tables->path().string()); }
    template <typename T>
    T* find(const char* name) const {
        T* widget = m_window->findChild<T*>(Q(name));
        if (widget == nullptr) qFatal("no %s", name);
        return widget;
    }
    void checkNamed(const char* name) {
        importer::FoodListModel* model = m_window->foods();
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->index(row).data(importer::FoodListModel::NameRole).toString() == Q(name)) {
                QVERIFY(model->setData(model->index(row), Qt::Checked, Qt::CheckStateRole));
                return;
            }
        }
        QFAIL(name);
    }

private slots:
    // The list says which figures a food lacks and why a food cannot be imported;
    // "Check All Shown" leaves the foods with missing figures out unless asked.
    void missingFiguresAreMarkedAndHeldBackFromCheckAll() {
        open(tablesFolder());
        QCOMPARE(testing::Texts(m_window->foods()),
                 (QStringList{Q("BREAD,WHEAT"), Q("BROKEN,FOOD   [cannot be imported: its figure for fat is negative]"),
                              Q("EGG,WHOLE,RAW   [missing: saturated fat, fiber]"), Q("MILK,WHOLE")}));
        find<QPushButton>("cmdCheckShown")->click();
        QCOMPARE(m_window->foods()->checkedFoods(), (std::vector<std::size_t>{0, 1, 3}));
        QCOMPARE(find<QLabel>("lblCount")->text(), Q("3 checked: 2 will be added, 1 refused."));

        find<QCheckBox>("chkMissing")->click();
        find<QPushButton>("cmdCheckShown")->click();
        QCOMPARE(m_window->foods()->checkedFoods().size(), std::size_t{4});
        QCOMPARE(find<QLabel>("lblCount")->text(),
                 Q("4 checked: 3 will be added, 1 refused; 1 with missing figures."));
    }

    // The summary says what was stored with empty figures, what was refused and why,
    // in the singular where there is one.
    void theSummaryTellsMissingFiguresAndRefusals() {
        open(tablesFolder());
        checkNamed("EGG,WHOLE,RAW");
        checkNamed("BROKEN,FOOD");
        m_messages->expect(platform::MsgAnswer::Ok, [](const platform::MessageRequest& box) {
            QCOMPARE(box.text, Q("1 ingredient was added."
                                 "\n\nNot imported, since an ingredient cannot hold them as the table gives them:"
                                 "\n   BROKEN,FOOD: its figure for fat is negative"
                                 "\n\nThe food table leaves these figures empty, so they were stored as 0; look "
                                 "them over:\n   EGG,WHOLE,RAW (saturated fat, fiber)"));
        });
        QVERIFY(m_window->ImportChecked());
        QCOMPARE(m_stores->ingredientNames()->names(), std::vector<std::string>{"EGG,WHOLE,RAW"});
    }

    // Scrolled down a long list, a new search shows its first food.
    void aNewSearchStartsAtTheTop() {
        std::string many;
        for (int i = 0; i < 300; ++i) {
            many += Line({{0, "~" + std::to_string(10000 + i) + "~"}, {1, "~FOOD " + std::to_string(1000 + i) + "~"},
                          {49, "~~"}, {51, "~~"}});
        }
        m_tables->write("ABBREV.txt", many);
        open(tablesFolder());
        auto* list = find<QListView>("lstFoods");
        list->scrollToBottom();
        QVERIFY(list->verticalScrollBar()->value() > 0);
        find<QLineEdit>("txtSearch")->setText(Q("food"));
        QCOMPARE(list->verticalScrollBar()->value(), 0);
    }

    // A folder that cannot be read leaves no table behind it: nothing checked before
    // can be imported, and the window says which folder failed.
    void aFailedReadClearsTheList() {
        open(tablesFolder());
        checkNamed("MILK,WHOLE");
        testing::TempDir damaged;
        damaged.write("ABBREV.txt", Tables() + "~1~^~CUT~^1^2\r\n");
        find<QLineEdit>("txtFolder")->setText(QString::fromStdString(damaged.path().string()));
        m_messages->expect(platform::MsgAnswer::Ok, [](const platform::MessageRequest& box) {
            QVERIFY2(box.text.contains(Q("ABBREV.txt, line 5: 4 fields")), qPrintable(box.text));
        });
        QVERIFY(!m_window->ReadFolder());
        QCOMPARE(m_window->foods()->rowCount(), 0);
        QVERIFY(m_window->table().foods.empty());
        QVERIFY2(find<QLabel>("lblStatus")->text().contains(QString::fromStdString(damaged.path().string())),
                 qPrintable(find<QLabel>("lblStatus")->text()));
        m_messages->expect(platform::MsgAnswer::Ok, [](const platform::MessageRequest& box) {
            QCOMPARE(box.text, Q("Check the foods to add first."));
        });
        QVERIFY(!m_window->ImportChecked());
        QVERIFY(m_stores->ingredients().records.empty());
    }

    // Release 25 whole: every food without missing figures checked at once and stored
    // under a name of its own; the summary lists every food given its number, in full.
    void aWholeReleaseIsImportedWithItsListsInFull() {
        if (!std::filesystem::is_directory(kRelease25)) QSKIP("no Release 25");
        open(QString::fromStdString(kRelease25.string()));
        const usda::FoodTable& table = m_window->table();
        QCOMPARE(m_window->foods()->rowCount(), int(table.foods.size()));
        find<QPushButton>("cmdCheckShown")->click();
        std::size_t complete = 0;
        for (const usda::Food& food : table.foods) complete += food.missing.empty() ? 1 : 0;
        QCOMPARE(m_window->foods()->checkedFoods().size(), complete);

        const usda::ImportPlan plan = m_window->plan();
        QCOMPARE(plan.added.size(), complete);
        QVERIFY(plan.renamed.size() > 12);
        m_dialogs->expect([&plan](QDialog& dialog) {
            QCOMPARE(dialog.objectName(), Q("ImportSummaryFrm"));
            const QString text = dialog.findChild<QPlainTextEdit*>(Q("txtSummary"))->toPlainText();
            QVERIFY2(text.startsWith(QString::number(plan.added.size()) + Q(" ingredients were added.")),
                     qPrintable(text.left(200)));
            QVERIFY(!text.contains(Q("more")));
            for (const std::string& name : plan.renamed) {
                QVERIFY2(text.contains(Q("\n   ") + QString::fromLatin1(name.c_str())), name.c_str());
            }
            dialog.findChild<QPushButton*>(Q("cmdOK"))->click();
        });
        QVERIFY(m_window->ImportChecked());
        QCOMPARE(m_stores->ingredients().records.size(), complete);
        QCOMPARE(m_dialogs->opened(), QStringList{Q("ImportSummaryFrm")});

        // Checked again, each of them is found stored under its own name.
        find<QPushButton>("cmdCheckShown")->click();
        const usda::ImportPlan again = m_window->plan();
        QVERIFY(again.added.empty());
        QCOMPARE(again.skipped.size(), complete);
    }
};

QTEST_MAIN(ImporterScaleTest)
#include "importer_scale_test.moc"
