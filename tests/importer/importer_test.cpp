// The import window on real widgets: finding the tables, searching, checking foods,
// one store of many, the summary, the limit, and a failed write.

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <map>

#include "data/DataStores.h"
#include "importer/FoodImportWindow.h"
#include "importer/FoodListModel.h"
#include "platform/Help.h"
#include "store/ingredients.h"
#include "support/gui/AbbrevLine.h"
#include "support/gui/GuiTest.h"
#include "support/gui/ListTexts.h"
#include "support/records.h"
#include "support/temp_dir.h"

using namespace quillamet;

namespace {

QString Q(const char* s) { return QString::fromUtf8(s); }

// Builds one table line from the fields it is given, keyed by their position, through
// testing::AbbrevLine.
std::string Line(const std::map<int, std::string>& set) { return testing::AbbrevLine(set); }

// Four foods; the salt has only field 15 besides its number and name, and the carrots are the
// fourth line, which the checks below count from.
std::string Tables() {
    return Line({{0, "~01077~"}, {1, "~MILK,WHOLE~"}, {3, "61"}, {4, "3.15"}, {5, "3.25"}, {7, "4.8"}, {15, "43"},
                 {48, "244"}, {49, "~1 cup~"}, {51, "~~"}}) +
           Line({{0, "~18075~"}, {1, "~BREAD,WHEAT~"}, {3, "266"}, {4, "7.64"}, {5, "3.29"}, {7, "50.61"},
                 {48, "25"}, {49, "~1 slice~"}, {51, "~~"}}) +
           Line({{0, "~02047~"}, {1, "~SALT,TABLE~"}, {15, "38758"}, {49, "~~"}, {51, "~~"}}) +
           Line({{0, "~11124~"}, {1, "~CARROTS,RAW~"}, {3, "41"}, {4, "0.93"}, {5, "0.24"}, {7, "9.58"},
                 {48, "128"}, {49, "~1 cup chopped~"}, {51, "~~"}});
}


}  // namespace

// Each test gets its own tables folder in m_tables, apart from the data folder where the
// ingredients are stored.
class ImporterTest : public testing::WindowTest<importer::FoodImportWindow> {
    Q_OBJECT

    std::unique_ptr<testing::TempDir> m_tables;

    void setUp() override {
        WindowTest::setUp();
        m_tables = std::make_unique<testing::TempDir>();
        m_tables->write("abbrev.TXT", Tables());  // found without regard to case
    }

    // Stores `stored` first, then offers the window two folders: one under the data folder that
    // does not exist, then the tables folder, which the window is expected to choose.
    void open(IngredientTable stored) {
        QVERIFY(SaveIngredients(stored, folder()).ok());
        loadStores(Load::Ingredients);
        const QStringList usual = {QString::fromStdString((m_data->path() / "nothing").string()),
                                   QString::fromStdString(m_tables->path().string())};
        m_window = std::make_unique<importer::FoodImportWindow>(*m_stores, *m_help, usual);
        m_window->Load();
        m_window->show();
    }

    // Looks the food up among the rows shown now, so a search that hides it makes the check fail;
    // it checks through the model, not the widget.
    void check(const char* name) {
        importer::FoodListModel* model = m_window->foods();
        const auto rows = testing::Texts(model);
        const int row = static_cast<int>(rows.indexOf(Q(name)));
        QVERIFY2(row >= 0, name);
        QVERIFY(model->setData(model->index(row), Qt::Checked, Qt::CheckStateRole));
    }

    QString countText() const { return m_window->findChild<QLabel*>(Q("lblCount"))->text(); }

private slots:
    // Escape closes the window from wherever the focus is, as in every other window.
    void escapeClosesTheWindow() {
        open({});
        // The window is shown and made active again on each pass, since the pass before closed it.
        for (const char* focused : {"txtSearch", "txtFolder"}) {
            m_window->show();
            QApplication::setActiveWindow(m_window.get());
            m_window->findChild<QLineEdit*>(Q(focused))->setFocus();
            QVERIFY(m_window->isVisible());
            QTest::keyClick(m_window->findChild<QLineEdit*>(Q(focused)), Qt::Key_Escape);
            QVERIFY2(!m_window->isVisible(), focused);
        }
    }

    void findsTheTablesAndSearchesWithAnyOrAllWords() {
        open({});
        QCOMPARE(m_window->findChild<QLineEdit*>(Q("txtFolder"))->text(),
                 QString::fromStdString(m_tables->path().string()));
        importer::FoodListModel* model = m_window->foods();
        QCOMPARE(testing::Texts(model), (QStringList{Q("BREAD,WHEAT"), Q("CARROTS,RAW"), Q("MILK,WHOLE"), Q("SALT,TABLE")}));

        auto* search = m_window->findChild<QLineEdit*>(Q("txtSearch"));
        // With the default any-word search each word matches one food, so both are listed, in the
        // order the test expects.
        QTest::keyClicks(search, Q("salt milk"));
        QCOMPARE(testing::Texts(model), (QStringList{Q("SALT,TABLE"), Q("MILK,WHOLE")}));
        // No food has both words once every word is required; then "raw car" matches CARROTS,RAW,
        // so a search word may be only the start of a word.
        m_window->findChild<QRadioButton*>(Q("optAll"))->click();
        QCOMPARE(testing::Texts(model), QStringList{});
        search->setText(Q("raw car"));
        QCOMPARE(testing::Texts(model), QStringList{Q("CARROTS,RAW")});

        // Checks belong to the foods, not to the rows: they outlive the search.
        check("CARROTS,RAW");
        search->clear();
        // With the search cleared the carrots are row 1 of the sorted list, yet checkedFoods gives
        // 3, their place in the table as read.
        QCOMPARE(model->index(1).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(model->checkedFoods(), std::vector<std::size_t>{3});
    }

    void storesTheCheckedFoodsInOneWriteAndEveryListHasThemAtOnce() {
        IngredientTable stored;
        // The stored name differs from the table's SALT,TABLE only in case and still counts as
        // already stored: skipped, or replaced with chkReplace on.
        stored.records.push_back(testing::Record("Salt,table", 1, "tsp", 6, "g"));
        open(stored);
        QAbstractItemModel* names = m_stores->ingredientNames();
        QListView otherList;  // any ingredient list of the program views this model
        otherList.setModel(names);
        otherList.setCurrentIndex(names->index(0, 0));
        QSignalSpy inserted(names, &QAbstractItemModel::rowsInserted);

        check("MILK,WHOLE");
        check("BREAD,WHEAT");
        check("SALT,TABLE");
        QCOMPARE(countText(), Q("3 checked: 2 will be added, 1 skipped."));
        // The second click sets chkReplace back to off, so the import skips the salt.
        m_window->findChild<QCheckBox*>(Q("chkReplace"))->click();
        QCOMPARE(countText(), Q("3 checked: 2 will be added, 1 replaced."));
        m_window->findChild<QCheckBox*>(Q("chkReplace"))->click();

        m_messages->expect(platform::MsgAnswer::Ok, [](const platform::MessageRequest& box) {
            QCOMPARE(box.title, Q("Import Foods"));
            QVERIFY2(box.text.startsWith(Q("2 ingredients were added.")), qPrintable(box.text));
            QVERIFY2(box.text.contains(Q("Already stored, so left as they were:\n   SALT,TABLE")), qPrintable(box.text));
        });
        QVERIFY(m_window->ImportChecked());
        // Two new names arrive as two row insertions, not a reset, so a list's current row can
        // stay on its name.
        QCOMPARE(inserted.count(), 2);
        QCOMPARE(otherList.model()->rowCount(), 3);
        QCOMPARE(names->index(0, 0).data().toString(), Q("BREAD,WHEAT"));
        // A list's choice stays on its name while new names go in around it.
        QCOMPARE(otherList.currentIndex().data().toString(), Q("Salt,table"));
        QVERIFY(otherList.selectionModel()->isSelected(otherList.currentIndex()));
        // A successful import leaves no food checked.
        QCOMPARE(countText(), Q("No food is checked."));

        IngredientTable reread;
        QVERIFY(LoadIngredients(reread, m_data->path()).ok());
        QCOMPARE(reread.records.size(), std::size_t{3});
        // The new records follow the stored salt, so bread, the second of the two in the table,
        // ends up third.
        QCOMPARE(reread.records[2].TrimmedName(), std::string("BREAD,WHEAT"));
        // Only the first five characters are compared, since the stored measure may run longer.
        QCOMPARE(reread.records[2].Measure1.substr(0, 5), std::string("slice"));
        QCOMPARE(reread.records[2].IsUnique, std::int16_t{-1});
    }

    // With chkReplace on, the stored salt takes the table's spelling and figures; the table still
    // holds one record.
    void replacingTakesTheNewNameIntoTheLists() {
        IngredientTable stored;
        stored.records.push_back(testing::Record("Salt,table", 1, "tsp", 6, "g"));
        open(stored);
        m_window->findChild<QCheckBox*>(Q("chkReplace"))->click();
        check("SALT,TABLE");
        m_messages->expect(platform::MsgAnswer::Ok, [](const platform::MessageRequest& box) {
            QVERIFY2(box.text.contains(Q("1 stored ingredient was replaced.")), qPrintable(box.text));
        });
        QVERIFY(m_window->ImportChecked());
        QCOMPARE(m_stores->ingredientNames()->names(), std::vector<std::string>{"SALT,TABLE"});
        QCOMPARE(m_stores->ingredients().records.size(), std::size_t{1});
        QCOMPARE(m_stores->ingredients().records[0].Measure1, std::string("g"));  // per 100 g now
    }

    // One food more than kNamesInsertedOneByOne: the names model must take them all in a single
    // modelReset and no row insertions.
    void manyFoodsFillTheListsInOneStep() {
        std::string many;
        for (std::size_t i = 0; i <= data::DataStores::kNamesInsertedOneByOne; ++i) {
            many += Line({{0, "~" + std::to_string(10000 + i) + "~"}, {1, "~FOOD " + std::to_string(i) + "~"},
                          {49, "~~"}, {51, "~~"}});
        }
        m_tables->write("abbrev.TXT", many);
        open({});
        QSignalSpy reset(m_stores->ingredientNames(), &QAbstractItemModel::modelReset);
        m_window->findChild<QPushButton*>(Q("cmdCheckShown"))->click();
        // The summary is answered with Ok and its text is not checked.
        m_messages->expect(platform::MsgAnswer::Ok);
        QVERIFY(m_window->ImportChecked());
        QCOMPARE(reset.count(), 1);
        QCOMPARE(m_stores->ingredientNames()->rowCount(), int(data::DataStores::kNamesInsertedOneByOne + 1));
    }

    void aFailedWriteChangesNothingAndIsTold() {
        open({});
        check("MILK,WHOLE");
        // The data folder becomes a file: the write fails.
        std::filesystem::remove_all(m_data->path());
        { std::ofstream(m_data->path()) << "x"; }
        // The write fails after the window has checked its foods; nothing may reach the lists or
        // the store.
        m_messages->expect(platform::MsgAnswer::Ok, [](const platform::MessageRequest& box) {
            QVERIFY2(box.text.startsWith(Q("The foods were not added.")), qPrintable(box.text));
        });
        QVERIFY(!m_window->ImportChecked());
        QCOMPARE(m_stores->ingredientNames()->rowCount(), 0);
        QVERIFY(m_stores->ingredients().records.empty());
        QCOMPARE(m_window->foods()->checkedFoods().size(), std::size_t{1});  // kept to try again
        // The data folder is made a directory again for the fixture's cleanup.
        std::filesystem::remove(m_data->path());
        std::filesystem::create_directories(m_data->path());
    }

    // Another program rewrites Ing.dat after the stores were loaded. The window asks about it, the
    // answer is No, and the import is refused with a second message.
    void aFileChangedByAnotherProgramIsAskedAbout() {
        open({});
        check("MILK,WHOLE");
        IngredientTable other;
        other.records.push_back(testing::Record("Oats", 1, "cup", 80, "g"));
        other.records.push_back(testing::Record("Rye", 1, "cup", 100, "g"));
        m_data->write("Ing.dat", EncodeIngredientRecord(other.records[0]) + EncodeIngredientRecord(other.records[1]));
        m_messages->expect(platform::MsgAnswer::No, [](const platform::MessageRequest& box) {
            QCOMPARE(box.title, Q("File Changed on Disk"));
        });
        m_messages->expect(platform::MsgAnswer::Ok, [](const platform::MessageRequest& box) {
            QVERIFY2(box.text.startsWith(Q("The foods were not added.")), qPrintable(box.text));
        });
        QVERIFY(!m_window->ImportChecked());
        // The file on disk wins: read again, nothing of the import in it or in the lists.
        QCOMPARE(m_stores->ingredientNames()->names(), (std::vector<std::string>{"Oats", "Rye"}));
        // The check survives the refusal, and the count is worked out again against the two
        // records now read from disk.
        QCOMPARE(countText(), Q("1 checked: 1 will be added."));
    }

    void theTableLimitIsToldBeforeAnythingIsWritten() {
        IngredientTable stored;
        // Room for exactly one more record: the maximum of 32767 less the 32766 stored leaves 1,
        // and 2 are checked.
        stored.records.assign(kMaxTableEntries - 1, testing::Record("Filler", 1, "cup", 0, ""));
        open(stored);
        check("MILK,WHOLE");
        check("BREAD,WHEAT");
        // The store's own refusal, in the box of its kind.
        m_messages->expect(platform::MsgAnswer::Ok, [](const platform::MessageRequest& box) {
            QCOMPARE(box.title, Q("List Full"));
            QCOMPARE(box.text, Q("The foods were not added.\n\nThe ingredient list can hold 32767 ingredients. It "
                                 "holds 32766, so 1 more can be added, not 2. Nothing was added."));
        });
        QVERIFY(!m_window->ImportChecked());
        // The store refuses before writing, so it still holds only the fillers.
        QCOMPARE(m_stores->ingredients().records.size(), kMaxTableEntries - 1);
    }

    void aDamagedTableIsRefusedNamingTheLine() {
        // The fifth line has four fields. The message is expected before open because Load reads
        // the folder and reports the fault while the window opens; it names the file as it is
        // spelt on disk.
        m_tables->write("abbrev.TXT", Tables() + "~99~^~BROKEN~^1^2\r\n");
        m_messages->expect(platform::MsgAnswer::Ok, [](const platform::MessageRequest& box) {
            QVERIFY2(box.text.contains(Q("abbrev.TXT, line 5: 4 fields")), qPrintable(box.text));
        });
        open({});
        // A damaged table gives no foods at all, not the four good lines before it.
        QCOMPARE(m_window->foods()->rowCount(), 0);
    }

    void theImportHasAHelpTopicOfItsOwn() {
        // Reads the help file the program ships with; the import's context must name exactly one
        // topic, whose title mentions importing.
        QFile file(Q(QUILLAMET_HELP_FILE));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const auto topics = platform::ParseHelpFile(QString::fromUtf8(file.readAll()));
        QVERIFY(topics.count(importer::kImportHelpContext) == 1);
        QVERIFY(topics.at(importer::kImportHelpContext).title.contains(Q("Import")));
    }
};

QTEST_MAIN(ImporterTest)
#include "importer_test.moc"
