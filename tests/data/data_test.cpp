// The data owner: the stores it holds and the sorted name lists every list of names
// views, kept in step with each change; failed writes and files changed on disk.
#include <QComboBox>
#include <QListView>
#include <QTest>

#include "data/DataStores.h"
#include "data/NameFilterModel.h"
#include "data/NameListModel.h"
#include "store/ingredients.h"
#include "store/recipes.h"
#include "support/gui/GuiTest.h"
#include "support/gui/ListTexts.h"
#include "support/temp_dir.h"

using namespace quillamet;
using testing::ChosenRow;
using testing::Ingredient;
using testing::Q;
using testing::Texts;

class DataTest : public testing::GuiTest {
    Q_OBJECT

private slots:
    // Narrowed as the cook types, the names whose first part begins with the word come
    // first, then the rest, each in the list's order; the whole list keeps its order,
    // and a name added while narrowed takes its place.
    void theNarrowedListPutsTheNamesBeginningWithTheWordFirst() {
        data::NameListModel names;
        names.reset({"Buttermilk, fluid", "Cheese, mozzarella, whole milk", "Chocolate, milk", "Milk, lowfat",
                     "Milk, whole", "Sugar"});
        data::NameFilterModel narrowed(&names);
        narrowed.setWords(Q("milk"));
        QCOMPARE(Texts(&narrowed), (QStringList{Q("Milk, lowfat"), Q("Milk, whole"), Q("Buttermilk, fluid"),
                                                Q("Cheese, mozzarella, whole milk"), Q("Chocolate, milk")}));
        narrowed.setWords(Q("whole MILK"));  // the first word decides
        QCOMPARE(Texts(&narrowed), (QStringList{Q("Cheese, mozzarella, whole milk"), Q("Milk, whole")}));
        narrowed.setWords(Q("milk"));
        names.insertName("Milk, skim");
        QCOMPARE(Texts(&narrowed), (QStringList{Q("Milk, lowfat"), Q("Milk, skim"), Q("Milk, whole"),
                                                Q("Buttermilk, fluid"), Q("Cheese, mozzarella, whole milk"),
                                                Q("Chocolate, milk")}));
        narrowed.setWords(QString());
        QCOMPARE(Texts(&narrowed), (QStringList{Q("Buttermilk, fluid"), Q("Cheese, mozzarella, whole milk"),
                                                Q("Chocolate, milk"), Q("Milk, lowfat"), Q("Milk, skim"),
                                                Q("Milk, whole"), Q("Sugar")}));
    }

    void nameListsStayInStepWithTheStores() {
        testing::TempDir dir;
        {
            IngredientTable table;
            table.records = {Ingredient("  banana "), Ingredient("Zucchini"), Ingredient("apple"),
                             Ingredient("\xC9"
                                        "clair"),
                             Ingredient("Apple")};
            QVERIFY(SaveIngredients(table, dir.path()).ok());
        }
        data::DataStores stores(dir.path());
        // Two lists view the one ingredient model, each with its own selection.
        QListView analyserList;
        QListView browserList;
        analyserList.setModel(stores.ingredientNames());
        browserList.setModel(stores.ingredientNames());
        QComboBox recipeList;
        recipeList.setModel(stores.recipeNames());
        QVERIFY(stores.LoadIngredients().ok());
        QVERIFY(stores.LoadRecipes().ok());
        QVERIFY(stores.BuildRecipeIndex().ok());

        // Case folded first, exact bytes for ties; accented letters after z.
        const QStringList loaded{Q("Apple"), Q("apple"), Q("banana"), Q("Zucchini"), Q("Éclair")};
        QCOMPARE(Texts(&analyserList), loaded);
        QCOMPARE(ChosenRow(&analyserList), -1);
        browserList.setCurrentIndex(stores.ingredientNames()->index(2));
        QCOMPARE(ChosenRow(&browserList), 2);
        QCOMPARE(ChosenRow(&analyserList), -1);

        QVERIFY(stores.AppendIngredient(Ingredient("Bread")).ok());
        const QStringList added{Q("Apple"), Q("apple"), Q("banana"), Q("Bread"), Q("Zucchini"), Q("Éclair")};
        QCOMPARE(Texts(&analyserList), added);
        QCOMPARE(Texts(&browserList), added);
        QCOMPARE(stores.ingredients().records.size(), std::size_t(6));

        QVERIFY(stores.RemoveIngredient("banana").ok());
        QCOMPARE(stores.RemoveIngredient("Banana").kind, ErrorKind::NotFound);
        const QStringList left{Q("Apple"), Q("apple"), Q("Bread"), Q("Zucchini"), Q("Éclair")};
        QCOMPARE(Texts(&analyserList), left);
        QCOMPARE(std::filesystem::file_size(dir.path() / "Ing.dat"), std::uintmax_t(5 * kIngredientRecordSize));

        // Replacing (the wizard's edit) is one write: the old name goes, the new comes.
        IngredientRecord bun = Ingredient("Bun");
        QVERIFY(stores.ReplaceIngredient("Bread", bun).ok());
        QCOMPARE(Texts(&analyserList), (QStringList{Q("Apple"), Q("apple"), Q("Bun"), Q("Zucchini"), Q("Éclair")}));
        QCOMPARE(std::filesystem::file_size(dir.path() / "Ing.dat"), std::uintmax_t(5 * kIngredientRecordSize));

        // Recipes: an added name takes its sorted place, and a chosen entry stays
        // chosen (the viewer keeps "nothing chosen" itself: see the shell's tests).
        QVERIFY(stores.AppendRecipe("Soup", "4", {}, "Stir.").ok());
        QVERIFY(stores.AppendRecipe("apple pie", "8", {}, "Bake.").ok());
        QCOMPARE(Texts(&recipeList), (QStringList{Q("apple pie"), Q("Soup")}));
        recipeList.setCurrentIndex(1);
        QVERIFY(stores.AppendRecipe("Bread pudding", "6", {}, "Bake.").ok());
        QCOMPARE(Texts(&recipeList), (QStringList{Q("apple pie"), Q("Bread pudding"), Q("Soup")}));
        QCOMPARE(recipeList.currentText(), Q("Soup"));
        QVERIFY(stores.RemoveRecipe("Bread pudding").ok());
        QCOMPARE(Texts(&recipeList), (QStringList{Q("apple pie"), Q("Soup")}));
        QCOMPARE(stores.FindRecipeEntry("SOUP")->Name, std::string("Soup"));
    }

    void aFailedWriteChangesNoStoreAndNoList() {
        testing::TempDir dir;
        data::DataStores stores(dir.path() / "gone");  // a folder that does not exist
        QListView list;
        list.setModel(stores.ingredientNames());
        const StoreResult added = stores.AppendIngredient(Ingredient("Salt"));
        QCOMPARE(added.kind, ErrorKind::NotWritable);
        QVERIFY(stores.ingredients().records.empty());
        QCOMPARE(list.model()->rowCount(), 0);
        const StoreResult saved = stores.AppendRecipe("Stew", "2", {}, "Simmer.");
        QCOMPARE(saved.kind, ErrorKind::NotWritable);
        QVERIFY(stores.recipes().RecipeIndex.empty());
        QCOMPARE(stores.recipeNames()->rowCount(), 0);
    }

    void aFileChangedOnDiskIsOverwrittenOrReadAgainAsTheUserChooses() {
        testing::TempDir dir;
        data::DataStores stores(dir.path());
        QVERIFY(stores.LoadIngredients().ok());
        QVERIFY(stores.AppendIngredient(Ingredient("Salt")).ok());
        const auto theirs = [&] {
            IngredientTable other;
            QVERIFY(LoadIngredients(other, dir.path()).ok());
            QVERIFY(AppendIngredient(other, Ingredient("Theirs"), dir.path()).ok());
        };
        // The owner asks nothing: a box here would fail the test's seam at its end.
        testing::MessageScript messages;
        std::vector<data::StoreChange> changes;
        connect(&stores, &data::DataStores::ingredientsChanged, this,
                [&](const data::StoreChange& change) { changes.push_back(change); });

        // Refused and reported; ReadAgain lets the file on disk win and the lists show it.
        theirs();
        StoreResult kept = stores.AppendIngredient(Ingredient("Pepper"));
        QCOMPARE(kept.kind, ErrorKind::ChangedOnDisk);
        QCOMPARE(Texts(stores.ingredientNames()), QStringList{Q("Salt")});
        QVERIFY(changes.empty());
        kept = stores.ReadAgain(data::DataFile::Ingredients, kept);
        QCOMPARE(kept.kind, ErrorKind::ChangedOnDisk);
        QVERIFY(kept.error.find("read it again") != std::string::npos);
        QCOMPARE(Texts(stores.ingredientNames()), (QStringList{Q("Salt"), Q("Theirs")}));
        QCOMPARE(changes.size(), std::size_t(1));
        QVERIFY(changes.back().readAgain);

        // WriteOver: the same write runs again over the file, and says what it added.
        theirs();
        QCOMPARE(stores.AppendIngredient(Ingredient("Pepper")).kind, ErrorKind::ChangedOnDisk);
        stores.WriteOver(data::DataFile::Ingredients);
        QVERIFY(stores.AppendIngredient(Ingredient("Pepper")).ok());
        QCOMPARE(changes.back().added, std::vector<std::string>{"Pepper"});
        QVERIFY(changes.back().Touches("PEPPER"));
        QVERIFY(!changes.back().Touches("Salt"));
        QCOMPARE(Texts(stores.ingredientNames()), (QStringList{Q("Pepper"), Q("Salt"), Q("Theirs")}));
        QCOMPARE(std::filesystem::file_size(dir.path() / "Ing.dat"), std::uintmax_t(3 * kIngredientRecordSize));
        QUILLAMET_VERIFY_SEAM(messages);
    }

    void removingTheLastIngredientEmptiesEveryList() {
        testing::TempDir dir;
        data::DataStores stores(dir.path());
        QListView analyserList;
        analyserList.setModel(stores.ingredientNames());
        QVERIFY(stores.LoadIngredients().ok());
        QVERIFY(stores.AppendIngredient(Ingredient("Salt")).ok());
        QCOMPARE(Texts(&analyserList), QStringList{Q("Salt")});
        QVERIFY(stores.RemoveIngredient("any name").ok());  // the only one goes whatever its name
        QCOMPARE(analyserList.model()->rowCount(), 0);
    }

    // Every operation keeps the side store in step: an imported food brings its
    // table's weights, an edit carries them to the new record, the cook's own weights
    // are kept with theirs, a removal takes them away, and a later start finds them.
    void theFoodsWeightsFollowEveryOperation() {
        testing::TempDir dir;
        usda::FoodTable table;
        usda::Food onion;
        onion.id = "11282";
        onion.description = "Onions, raw";
        onion.kcal = 40;
        onion.carbs = 9.34;
        onion.protein = 1.1;
        onion.fat = 0.1;
        onion.weights = {{1, "cup, chopped", 160}, {1, "medium (2-1/2\" dia)", 110}};
        table.foods.push_back(onion);
        const auto weightsOf = [](data::DataStores& stores, std::string_view name) {
            const auto record = FindIngredient(stores.ingredients(), name, true);
            const auto entry = record ? stores.sideEntry(*record) : std::nullopt;
            return entry ? entry->weights : std::vector<HouseholdWeight>();
        };
        {
            data::DataStores stores(dir.path());
            QVERIFY(stores.LoadIngredients().notices.empty());
            QVERIFY(stores.ImportFoods(table, {0}, usda::ClashRule::Skip).result.ok());
            QCOMPARE(weightsOf(stores, "Onions, raw"), onion.weights);
            QCOMPARE(stores.sideEntry(*FindIngredient(stores.ingredients(), "Onions, raw", true))->source.number,
                     std::string("11282"));

            IngredientRecord edited = *FindIngredient(stores.ingredients(), "Onions, raw", true);
            edited.Name = "Onion";
            edited.Calories = 41;
            QVERIFY(stores.ReplaceIngredient("Onions, raw", edited).ok());
            QCOMPARE(weightsOf(stores, "Onion"), onion.weights);

            const std::vector<HouseholdWeight> slice{{1, "slice", 28}};
            QVERIFY(stores.AppendIngredient(Ingredient("Rye bread"), &slice).ok());
            QCOMPARE(weightsOf(stores, "Rye bread"), slice);
            QVERIFY(stores.AppendIngredient(Ingredient("Salt")).ok());
            QVERIFY(weightsOf(stores, "Salt").empty());
        }
        data::DataStores stores(dir.path());
        QVERIFY(stores.LoadIngredients().notices.empty());
        QCOMPARE(weightsOf(stores, "Onion"), onion.weights);
        QCOMPARE(weightsOf(stores, "Rye bread"), (std::vector<HouseholdWeight>{{1, "slice", 28}}));
        QVERIFY(stores.RemoveIngredient("Onion").ok());
        QCOMPARE(stores.sideStore()->EntryCount(), std::size_t(1));

        // A new food stored over the name takes nothing of the old one's; an edit
        // that changes the first measure keeps the weights but not the figures, which
        // were for the old measure.
        data::DataStores::CooksFigures newFood;
        newFood.newFood = true;
        QVERIFY(stores.ReplaceIngredient("Rye bread", Ingredient("Rye bread"), newFood).ok());
        QVERIFY(weightsOf(stores, "Rye bread").empty());
        QVERIFY(stores.ImportFoods(table, {0}, usda::ClashRule::Skip).result.ok());
        IngredientRecord perTablespoon = *FindIngredient(stores.ingredients(), "Onions, raw", true);
        data::DataStores::CooksFigures figures;
        figures.figures = MoreFigures{{"sugars_g", 4.2}};
        QVERIFY(stores.ReplaceIngredient("Onions, raw", perTablespoon, figures).ok());
        perTablespoon.Measure1 = "tbs";
        perTablespoon.Quantity1 = 1;
        QVERIFY(stores.ReplaceIngredient("Onions, raw", perTablespoon).ok());
        const auto kept = stores.sideEntry(*FindIngredient(stores.ingredients(), "Onions, raw", true));
        QVERIFY(kept);
        QCOMPARE(kept->weights, onion.weights);
        QVERIFY(kept->figures.empty());
    }
};

QTEST_MAIN(DataTest)
#include "data_test.moc"
