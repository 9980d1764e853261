// Flows across the windows and the files, on the whole program: nothing the cook
// saved is lost by a save that stops, by a file that could not be read, and every
// window shows the figures of the records as they are now.
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <fstream>

#include "analyser/AnalyserWindow.h"
#include "browser/IngredientBrowser.h"
#include "controls/FactsPanel.h"
#include "data/DataStores.h"
#include "nutrition/facts.h"
#include "recipe/recipe_lines.h"
#include "foods/usda_foods.h"
#include "shell/MainWindow.h"
#include "store/recipe_format.h"
#include "store/recipes.h"
#include "support/gui/FileSizeLimit.h"
#include "support/gui/GuiTest.h"
#include "support/gui/ListTexts.h"
#include "support/gui/Pantry.h"
#include "support/records.h"
#include "viewer/RecipeViewer.h"
#include "wizard/IngredientWizard.h"

using namespace quillamet;
using quillamet::testing::Pantry;
using platform::MessageRequest;
using platform::MsgAnswer;
using platform::MsgIcon;
using testing::Q;

namespace {


auto Titled(const char* title) {
    return [title](const MessageRequest& r) { QCOMPARE(r.title, Q(title)); };
}

}  // namespace

class FlowsTest : public testing::ProgramTest {
    Q_OBJECT

    viewer::RecipeViewer* viewer() { return program().viewer(); }
    data::DataStores& stores() { return program().stores(); }

    void saveFiles(const std::vector<IngredientRecord>& records,
                   const std::vector<std::pair<std::string, std::vector<std::string>>>& recipes = {}) {
        saveTable(records);
        RecipeStore store;
        for (const auto& [name, lines] : recipes) {
            QVERIFY(AppendRecipe(store, name, "2", lines, "Mix.", folder()).ok());
        }
    }

    void add(const char* name, int whole, int fractionStep, const char* measure) {
        app().chooseIngredient(name);
        app().setQuantity(whole, fractionStep);
        app().chooseMeasure(Q(measure));
        app().pressAdd();
    }
    void answerConflict(const char* button) {
        m_dialogs->expect([button](QDialog& d) {
            QCOMPARE(d.objectName(), Q("SameFrm"));
            d.findChild<QPushButton*>(Q(button))->click();
        });
    }

    // Every value text and additional line of two panels.
    static QStringList LabelOf(const controls::FactsPanel* panel) {
        QStringList texts;
        for (const auto& field : FactsTexts::Fields()) {
            texts.append(panel->text(QString::fromLatin1(field.first.data(), qsizetype(field.first.size()))));
        }
        if (const auto* block = panel->additionalBlock()) {
            for (const QLabel* line : block->findChildren<QLabel*>()) texts.append(line->text());
        }
        return texts;
    }

private slots:
    // Replace and Save removes the stored recipe only in the write that stores the new
    // one: a save that stops on the way leaves the file, the index and the list as
    // they were.
    void replaceAndSaveLosesNothingWhenTheSaveStops_data() {
        QTest::addColumn<QString>("stop");
        QTest::newRow("no lines") << Q("no lines");
        QTest::newRow("directions wanted") << Q("directions");
        QTest::newRow("disk full") << Q("disk full");
        QTest::newRow("saved") << Q("saved");
    }
    void replaceAndSaveLosesNothingWhenTheSaveStops() {
        QFETCH(QString, stop);
        saveFiles(Pantry(), {{"Soup", {IngredientLine("Milk", true, "2", "cup")}},
                             {"Bread", {IngredientLine("Flour", true, "3", "cup")}}});
        const std::string before = app().fileBytes("Recipe.Dat");
        startProgram();
        app().setRecipeName(Q("soup"));
        if (stop != Q("no lines")) add("Flour", 1, 0, "cup");
        if (stop != Q("directions")) app().setDirections(Q("Stir well."));
        answerConflict("ReplaceCmd");
        std::unique_ptr<testing::ScopedFileSizeLimit> limit;
        if (stop == Q("no lines")) {
            m_messages->expect(MsgAnswer::Ok, Titled("Strange Recipe"));
        } else if (stop == Q("directions")) {
            m_messages->expect(MsgAnswer::Yes, Titled("No Directions?"));
        } else if (stop == Q("disk full")) {
            limit = std::make_unique<testing::ScopedFileSizeLimit>(10);
            m_messages->expect(MsgAnswer::Ok, [](const MessageRequest& r) {
                QCOMPARE(r.title, Q("Disk Full"));
                QVERIFY(r.text.contains(Q("the stored version was kept")));
            });
        }
        app().analyserTool("Save");
        limit.reset();
        if (stop != Q("saved")) {
            QCOMPARE(app().fileBytes("Recipe.Dat"), before);
            QCOMPARE(testing::Texts(stores().recipeNames()), (QStringList{Q("Bread"), Q("Soup")}));
            QVERIFY(stores().FindRecipeEntry("Soup") != nullptr);
            QCOMPARE(analyser().RecipeSaved(), false);
            return;
        }
        // One write, byte for byte what removing and then appending gives.
        RecipeStore expected;
        const testing::TempDir other;
        {
            std::ofstream out(other.path() / "Recipe.Dat", std::ios::binary);
            out << before;
        }
        QVERIFY(LoadRecipes(expected, other.path()).ok());
        QVERIFY(BuildRecipeIndex(expected).ok());
        QVERIFY(RemoveRecipe(expected, "Soup", other.path()).ok());
        QVERIFY(AppendRecipe(expected, "soup", "1", analyser().lines().stored(), "Stir well.", other.path()).ok());
        QCOMPARE(app().fileBytes("Recipe.Dat"), other.read("Recipe.Dat"));
        QCOMPARE(testing::Texts(stores().recipeNames()), (QStringList{Q("Bread"), Q("soup")}));
        QCOMPARE(viewer()->RecipeLst()->currentIndex(), 0);  // the first entry is shown
        QVERIFY(analyser().RecipeSaved());
    }

    // "Change To" a name that differs from the stored one only in letter case is the
    // same recipe: it is replaced, under the name as typed.
    void changeToTheSameNameInAnotherCaseReplaces() {
        saveFiles(Pantry(), {{"Soup", {IngredientLine("Milk", true, "2", "cup")}}});
        startProgram();
        app().setRecipeName(Q("Soup"));
        add("Milk", 1, 0, "cup");
        app().setDirections(Q("Heat."));
        m_dialogs->expect([](QDialog& d) {
            d.findChild<QLineEdit*>(Q("NameTxt"))->setText(Q("SOUP"));
            d.findChild<QPushButton*>(Q("ChangeCmd"))->click();
        });
        app().analyserTool("Save");
        QCOMPARE(testing::Texts(stores().recipeNames()), QStringList{Q("SOUP")});
        QCOMPARE(analyser().findChild<QLineEdit*>(Q("NameTxt"))->text(), Q("SOUP"));
    }

    // The analyser's label is the one the viewer shows for the same saved lines and
    // servings, however the recipe was put together.
    void theAnalysersLabelIsTheViewersLabel_data() {
        QTest::addColumn<int>("order");
        QTest::newRow("add all, then servings") << 0;
        QTest::newRow("servings first, not confirmed") << 1;
        QTest::newRow("servings between, remove, insert") << 2;
        QTest::newRow("rescaled three times") << 3;
        QTest::newRow("heading and replace") << 4;
    }
    void theAnalysersLabelIsTheViewersLabel() {
        QFETCH(int, order);
        saveFiles(Pantry());
        startProgram();
        app().setRecipeName(Q("Pancakes"));
        app().setDirections(Q("Fry."));
        const auto pancakes = [this](bool withButter) {
            add("Flour", 1, 4, "cup");  // 1 1/2
            add("Eggs", 2, 0, "large");
            add("Milk", 1, 2, "cup");  // 1 1/4
            add("Sugar", 2, 0, "tbs");
            if (withButter) add("Butter", 3, 0, "tbs");
        };
        switch (order) {
            case 0:
                pancakes(true);
                app().setServingsPosition(13);  // 4
                app().pressOk();
                break;
            case 1:
                app().setServingsPosition(13);
                pancakes(true);
                break;
            case 2:
                add("Flour", 1, 4, "cup");
                add("Butter", 3, 0, "tbs");
                app().setServingsPosition(13);
                app().pressOk();
                add("Milk", 1, 2, "cup");
                add("Sugar", 2, 0, "tbs");
                m_dialogs->expect([](QDialog& d) { d.findChild<QPushButton*>(Q("DeleteCmd"))->click(); });
                app().clickRecipeLine(1);  // Butter goes
                m_dialogs->expect([](QDialog& d) { d.findChild<QPushButton*>(Q("InsertCmd"))->click(); });
                app().clickRecipeLine(0);
                add("Eggs", 2, 0, "large");
                add("Butter", 3, 0, "tbs");
                break;
            case 3:
                pancakes(true);
                app().setServingsPosition(12);
                app().pressOk();
                app().setServingsPosition(2);  // 1/4
                app().pressOk();
                app().setServingsPosition(13);
                app().pressOk();
                break;
            case 4:
                pancakes(false);
                m_dialogs->expect([](QDialog& d) {
                    d.findChild<QLineEdit*>(Q("SubHeadTxt"))->setText(Q("Topping"));
                    d.findChild<QPushButton*>(Q("DoneCmd"))->click();
                });
                app().analyserTool("Heading");
                add("Butter", 2, 0, "tbs");
                m_dialogs->expect([](QDialog& d) { d.findChild<QPushButton*>(Q("EditCmd"))->click(); });
                app().clickRecipeLine(6);  // 2 tbs butter replaced by 3
                add("Butter", 3, 0, "tbs");
                app().setServingsPosition(13);
                app().pressOk();
                break;
        }
        app().analyserTool("Save");
        QVERIFY(analyser().RecipeSaved());
        const QStringList composed = LabelOf(analyser().panel());
        QVERIFY(!composed.first().isEmpty());
        app().tool("Recipes");
        QVERIFY(app().chooseRecipe("Pancakes"));
        QCOMPARE(composed, LabelOf(viewer()->panel()));

        // Opened again for editing and changed, it still agrees once saved.
        app().viewerTool("Edit");
        m_dialogs->expect([](QDialog& d) { d.findChild<QPushButton*>(Q("DeleteCmd"))->click(); });
        app().clickRecipeLine(0);
        const QStringList edited = LabelOf(analyser().panel());
        answerConflict("ReplaceCmd");
        app().analyserTool("Save");
        QVERIFY(app().chooseRecipe("Pancakes"));
        QCOMPARE(edited, LabelOf(viewer()->panel()));
    }

    // A stored name longer than a name may be (an older or hand-edited file) opens for
    // editing cut to 50 letters with a word, and the recipe still counts as saved.
    void aStoredNameTooLongIsCutWhenOpenedForEditing() {
        const std::string longName(60, 'B');
        saveFiles(Pantry(), {{longName, {IngredientLine("Flour", true, "2", "cup")}}});
        startProgram();
        app().tool("Recipes");
        QVERIFY(app().chooseRecipe(longName));
        m_messages->expect(MsgAnswer::Ok, Titled("There's a Problem"));
        app().viewerTool("Edit");
        QCOMPARE(analyser().draft().Name(), std::string(50, 'B'));
        QVERIFY(analyser().RecipeSaved());
    }

    // The wizard's edit replaces an ingredient: the analyser keeps its choice and adds
    // the new figures, and the browser and the viewer show them at once.
    void aReplacedIngredientShowsEverywhereAtOnce() {
        std::vector<IngredientRecord> pantry = Pantry();
        saveFiles(pantry, {{"Bread", {IngredientLine("Flour", true, "2", "cup")}}});
        startProgram();
        app().chooseIngredient("Flour");
        app().tool("Recipes");
        QVERIFY(app().chooseRecipe("Bread"));
        const QString breadProtein = viewer()->panel()->text(Q("lblPg"));
        app().tool("StoredIngredients");
        QVERIFY(app().chooseInBrowser("Flour"));
        app().browserTool("Edit");
        wizard::IngredientWizard* wizard = app().program().wizard();
        auto* protein = wizard->findChild<QLineEdit*>(Q("txtProtein"));
        protein->clear();
        QTest::keyClicks(protein, Q("40"));
        m_messages->expect(MsgAnswer::Yes, Titled("Duplicate"));
        m_messages->expect(MsgAnswer::Yes, Titled("Houston we have a problem."));
        m_messages->expect(MsgAnswer::Ok);
        wizard->findChild<QPushButton*>(Q("cmdFinish"))->click();

        // The browser's list kept its choice, and shows the new figures.
        QCOMPARE(testing::ChosenRow(app().program().browser()->IngLst()), stores().ingredientNames()->rowOf("Flour"));
        QCOMPARE(app().program().browser()->panel()->text(Q("lblPg")), Q("40g"));
        // The viewer worked Bread out again: 2 cups over 2 servings.
        QCOMPARE(viewer()->panel()->text(Q("lblPg")), Q("40g"));
        QVERIFY(viewer()->panel()->text(Q("lblPg")) != breadProtein);
        // The analyser still has Flour chosen, and adds it with its new figures.
        QCOMPARE(testing::ChosenRow(analyser().IngLst()), stores().ingredientNames()->rowOf("Flour"));
        app().setQuantity(1, 0);
        app().chooseMeasure(Q("cup"));
        app().pressAdd();
        QCOMPARE(analyser().lines().shown().back(), AnalyserShownLine("Flour", "1", "cup"));
        QCOMPARE(analyser().panel()->text(Q("lblPg")), Q("40g"));
    }

    // A sub-heading is a change like any line: the indicator says so and the work is
    // not thrown away without a question.
    void aHeadingAddedAfterASaveIsUnsavedWork() {
        saveFiles(Pantry());
        startProgram();
        app().setRecipeName(Q("Toast"));
        app().setDirections(Q("Toast it."));
        add("Flour", 1, 0, "cup");
        app().analyserTool("Save");
        QVERIFY(analyser().RecipeSaved());
        m_dialogs->expect([](QDialog& d) {
            d.findChild<QLineEdit*>(Q("SubHeadTxt"))->setText(Q("Topping"));
            d.findChild<QPushButton*>(Q("DoneCmd"))->click();
        });
        app().analyserTool("Heading");
        QCOMPARE(analyser().findChild<QLabel*>(Q("StatusLbl"))->text(), Q("Changes not Saved"));
        m_messages->expect(MsgAnswer::No, Titled("Recipe Not Saved"));
        app().analyserTool("Start");
        QCOMPARE(analyser().lines().size(), std::size_t(3));
    }

    // Small faults of the same flows.
    void removingLinesAndHeadingsLeavesTheLabelAsItShouldBe() {
        saveFiles(Pantry());
        startProgram();
        // A heading deleted from an empty recipe changes no figure: the label stays empty.
        m_dialogs->expect([](QDialog& d) {
            d.findChild<QLineEdit*>(Q("SubHeadTxt"))->setText(Q("Dough"));
            d.findChild<QPushButton*>(Q("DoneCmd"))->click();
        });
        app().analyserTool("Heading");
        m_dialogs->expect([](QDialog& d) { d.findChild<QPushButton*>(Q("DeleteCmd"))->click(); });
        app().clickRecipeLine(0);
        QCOMPARE(analyser().panel()->text(Q("lblCals")), QString());
        // Removing a line confirms moved servings and stops the reminder, as Add does.
        add("Flour", 1, 0, "cup");
        add("Milk", 1, 0, "cup");
        app().setServingsPosition(11);
        QVERIFY(analyser().findChild<QLabel*>(Q("LblPress"))->isVisibleTo(&analyser()));
        m_dialogs->expect([](QDialog& d) { d.findChild<QPushButton*>(Q("DeleteCmd"))->click(); });
        app().clickRecipeLine(1);
        QVERIFY(!analyser().findChild<QLabel*>(Q("LblPress"))->isVisibleTo(&analyser()));
        QCOMPARE(analyser().draft().AppliedServingsText(), std::string("2"));
        // The last ingredient line removed: every figure 0.
        m_dialogs->expect([](QDialog& d) { d.findChild<QPushButton*>(Q("DeleteCmd"))->click(); });
        app().clickRecipeLine(0);
        QCOMPARE(analyser().panel()->text(Q("lblCals")), Q("0"));
    }

    // A data file that could not be read is never written over with less: the start
    // says so in a box of its own kind, and every write to it is refused.
    void aFileThatCouldNotBeReadIsNeverWrittenOver() {
        std::filesystem::create_directories(app().folder() / "Ing.dat");
        std::filesystem::create_directories(app().folder() / "Recipe.Dat");
        for (int box = 0; box < 2; ++box) {
            m_messages->expect(MsgAnswer::Ok, [](const MessageRequest& r) {
                QCOMPARE(r.title, Q("Could Not Read"));
                QVERIFY(r.text.contains(Q("writes nothing to it until it can be read")));
            });
        }
        startProgram();
        const StoreResult stored = stores().AppendIngredient(testing::Record("Salt", 1, "tsp", 0, ""));
        QCOMPARE(stored.kind, ErrorKind::ReadFailed);
        // The cook's save is refused through the box of that kind, and nothing is lost.
        app().setRecipeName(Q("Tea"));
        app().setDirections(Q("Steep."));
        QVERIFY(stores().ingredients().records.empty());
        m_messages->expect(MsgAnswer::Ok, Titled("Strange Recipe"));  // no lines: stops before the write
        app().analyserTool("Save");
        m_dialogs->expect([](QDialog& d) {
            d.findChild<QLineEdit*>(Q("SubHeadTxt"))->setText(Q("Cup"));
            d.findChild<QPushButton*>(Q("DoneCmd"))->click();
        });
        app().analyserTool("Heading");
        m_messages->expect(MsgAnswer::Ok, [](const MessageRequest& r) {
            QCOMPARE(r.title, Q("Could Not Read"));
            QVERIFY(r.text.contains(Q("NOT saved")));
        });
        app().analyserTool("Save");
        QVERIFY(std::filesystem::is_directory(app().folder() / "Ing.dat"));
        QVERIFY(std::filesystem::is_directory(app().folder() / "Recipe.Dat"));
        QVERIFY(!analyser().RecipeSaved());
    }

    // "No" to a file changed by another program reads it again, and what that reading
    // finds is told as it is at start.
    void aDamagedFileReadAgainIsTold() {
        saveFiles(Pantry());
        startProgram();
        {
            std::ofstream out(app().folder() / "Ing.dat", std::ios::binary | std::ios::app);
            out << "stray";  // not a whole record
        }
        m_messages->expect(MsgAnswer::No, Titled("File Changed on Disk"));
        const StoreResult result =
            platform::WriteAskingOnChange(nullptr, stores().changedFileChoices(data::DataFile::Ingredients),
                                          [&] { return stores().AppendIngredient(testing::Record("Salt", 1, "tsp", 0, "")); });
        QCOMPARE(result.kind, ErrorKind::ChangedOnDisk);
        QVERIFY(result.error.find(".damaged") != std::string::npos);
        QCOMPARE(stores().ingredients().records.size(), Pantry().size());
    }

    // A save in the analyser after another program stored a recipe: the window asks;
    // Yes writes over the file (the other program's recipe is lost), No reads it again and keeps the cook's recipe on screen,
    // unsaved.
    void theAnalysersSaveAsksAboutAFileChangedOnDisk_data() {
        QTest::addColumn<bool>("writeOver");
        QTest::newRow("write over") << true;
        QTest::newRow("read again") << false;
    }
    void theAnalysersSaveAsksAboutAFileChangedOnDisk() {
        QFETCH(bool, writeOver);
        saveFiles(Pantry(), {{"Soup", {IngredientLine("Milk", true, "2", "cup")}}});
        startProgram();
        app().setRecipeName(Q("Pancakes"));
        add("Flour", 1, 0, "cup");
        app().setDirections(Q("Fry."));
        {
            RecipeStore theirs;
            QVERIFY(LoadRecipes(theirs, app().folder()).ok());
            QVERIFY(BuildRecipeIndex(theirs).ok());
            QVERIFY(AppendRecipe(theirs, "Theirs", "1", {IngredientLine("Milk", true, "1", "cup")}, "Pour.",
                                 app().folder()).ok());
        }
        m_messages->expect(writeOver ? MsgAnswer::Yes : MsgAnswer::No, [](const MessageRequest& r) {
            QCOMPARE(r.title, Q("File Changed on Disk"));
            QVERIFY(r.text.contains(Q("\"Recipe.Dat\" was changed by another program")));
        });
        if (!writeOver) m_messages->expect(MsgAnswer::Ok, Titled("File Changed on Disk"));
        app().analyserTool("Save");
        QCOMPARE(analyser().RecipeSaved(), writeOver);
        QCOMPARE(testing::Texts(stores().recipeNames()),
                 writeOver ? (QStringList{Q("Pancakes"), Q("Soup")}) : (QStringList{Q("Soup"), Q("Theirs")}));
        // Written over, the other program's recipe is gone, as the question said.
        QCOMPARE(app().fileBytes("Recipe.Dat").find("Theirs") == std::string::npos, writeOver);
        QCOMPARE(analyser().lines().size(), std::size_t(1));  // nothing the cook did is lost
    }

    // The first start in an empty folder offers the starter set in one step; once it
    // is accepted a cook composes a recipe of flour, sugar, butter, eggs and milk
    // without typing a figure.
    void theStarterSetLeadsFromAnEmptyListToARecipe() {
        m_messages->expect(MsgAnswer::Yes, Titled("Welcome to Quillamet"));
        m_messages->expect(MsgAnswer::Ok, Titled("Starter Set Added"));
        QVERIFY(app().start(/*withBundledFoods=*/true));
        QVERIFY(stores().ingredients().records.size() > 200);

        // The names the five foods are stored under, as the import names them.
        usda::FoodTable table;
        QVERIFY(usda::ReadFoodFolder(std::filesystem::path(QUILLAMET_RESOURCES_DIR) / "usda", table).ok());
        const char* numbers[] = {"20081", "19335", "01001", "01123", "01077"};  // flour, sugar, butter, egg, milk
        std::vector<std::size_t> chosen;
        for (const char* number : numbers) {
            for (std::size_t i = 0; i < table.foods.size(); ++i) {
                if (table.foods[i].id == number) chosen.push_back(i);
            }
        }
        QCOMPARE(chosen.size(), std::size(numbers));
        const usda::ImportPlan names = usda::PlanImport(IngredientTable{}, table, chosen, usda::ClashRule::Skip);
        QCOMPARE(names.added.size(), std::size(numbers));

        app().setRecipeName(Q("Pancakes"));
        for (const IngredientRecord& food : names.added) {
            app().chooseIngredient(food.TrimmedName());
            app().setQuantity(1, 0);
            app().pressAdd();
        }
        QCOMPARE(analyser().lines().size(), std::size(numbers));
        QVERIFY(analyser().panel()->text(Q("lblCals")).toInt() > 100);
        QVERIFY(analyser().panel()->text(Q("lblPg")) != Q("0g"));
    }
};

QTEST_MAIN(FlowsTest)
#include "flows_test.moc"
