#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "nutrition/ingredient_wizard.h"
#include "foods/usda_foods.h"
#include "store/text.h"
#include "support/records.h"

using namespace quillamet;
using namespace quillamet::usda;
using quillamet::testing::Record;

namespace {

// One ABBREV.txt line in the 53-column layout: the fields named in `set` (0-based
// column -> text as written in the file), every other numeric column "0".
std::string AbbrevLine(const std::map<int, std::string>& set, int columns = 53) {
    std::string line;
    for (int i = 0; i < columns; ++i) {
        if (i) line += '^';
        const auto it = set.find(i);
        line += it != set.end() ? it->second : "0";
    }
    return line;
}

// Columns of the 53-field layout.
enum Col { Id = 0, Desc = 1, Kcal = 3, Protein = 4, Fat = 5, Carbs = 7, Fiber = 8, Sodium = 15, SatFat = 44,
           Chol = 47, Gm1 = 48, Gm1Desc = 49, Gm2 = 50, Gm2Desc = 51 };

// Four foods: household weights in cups, in slices, none at all, and a text field
// holding '^'.
std::string FixtureAbbrev() {
    return AbbrevLine({{Id, "~01077~"}, {Desc, "~MILK,WHL,3.25% MILKFAT,W/ ADDED VIT D~"}, {Kcal, "61"},
                       {Protein, "3.15"}, {Fat, "3.25"}, {Carbs, "4.80"}, {Fiber, "0.0"}, {Sodium, "43"},
                       {SatFat, "1.865"}, {Chol, "10"}, {Gm1, "244"}, {Gm1Desc, "~1 cup~"}, {Gm2, "30.5"},
                       {Gm2Desc, "~1 fl oz~"}}) +
           "\r\n" +
           AbbrevLine({{Id, "~18075~"}, {Desc, "~BREAD,WHEAT~"}, {Kcal, "266"}, {Protein, "7.64"}, {Fat, "3.29"},
                       {Carbs, "50.61"}, {Fiber, "2.4"}, {Sodium, "490"}, {SatFat, "0.717"}, {Chol, ""},
                       {Gm1, "25"}, {Gm1Desc, "~1 slice~"}, {Gm2, ""}, {Gm2Desc, "~~"}}) +
           "\r\n" +
           AbbrevLine({{Id, "~02047~"}, {Desc, "~SALT,TABLE~"}, {Kcal, "0"}, {Sodium, "38758"}, {Gm1, ""},
                       {Gm1Desc, "~~"}, {Gm2, ""}, {Gm2Desc, "~~"}}) +
           "\r\n" +
           AbbrevLine({{Id, "~99001~"}, {Desc, "~SAUCE,HOT^CHILI~"}, {Kcal, "40"}, {Protein, "1"}, {Carbs, "9"},
                       {Sodium, "2000"}, {Gm1, "4.7"}, {Gm1Desc, "~1 tsp~"}, {Gm2Desc, "~~"}}) +
           "\r\n";
}

void ExpectSameRecord(const IngredientRecord& got, const IngredientRecord& want) {
    EXPECT_EQ(got.Name, want.Name);
    EXPECT_FLOAT_EQ(got.Quantity1, want.Quantity1);
    EXPECT_EQ(got.Measure1, want.Measure1);
    EXPECT_FLOAT_EQ(got.Quantity2, want.Quantity2);
    EXPECT_EQ(got.Measure2, want.Measure2);
    EXPECT_FLOAT_EQ(got.Calories, want.Calories);
    EXPECT_FLOAT_EQ(got.FatGrams, want.FatGrams);
    EXPECT_FLOAT_EQ(got.SatFatGrams, want.SatFatGrams);
    EXPECT_EQ(got.CholesterolMg, want.CholesterolMg);
    EXPECT_FLOAT_EQ(got.SodiumMg, want.SodiumMg);
    EXPECT_FLOAT_EQ(got.CarbGrams, want.CarbGrams);
    EXPECT_FLOAT_EQ(got.FiberGrams, want.FiberGrams);
    EXPECT_FLOAT_EQ(got.ProteinGrams, want.ProteinGrams);
    EXPECT_EQ(got.MeasureKinds, want.MeasureKinds);
    EXPECT_EQ(got.IsUnique, want.IsUnique);
}

FoodTable ReadFixture() {
    FoodTable table;
    const StoreResult r = ReadAbbrev(FixtureAbbrev(), table);
    EXPECT_TRUE(r.ok()) << r.error;
    return table;
}

}  // namespace

TEST(UsdaFoods, FixtureGivesTheRecordsFieldByField) {
    const FoodTable table = ReadFixture();
    ASSERT_EQ(table.foods.size(), 4u);
    EXPECT_EQ(table.layout, AbbrevLayout::Sr22To28);
    EXPECT_EQ(table.foods[3].description, "SAUCE,HOT^CHILI");

    const std::vector<IngredientRecord> want = {
        // 1 cup = 244 g: 61 kcal * 2.44 = 148.84; sodium 104.92; cholesterol 24.4.
        Record("MILK,WHL,3.25% MILKFAT,W/ ADDED VIT D", 1, "cup", 244, "g",
               {.fat = 3.25 * 2.44, .satFat = 1.865 * 2.44, .cholesterol = 24, .sodium = 105, .carb = 4.80 * 2.44,
                .protein = 3.15 * 2.44, .calories = 149}),
        // 1 slice = 25 g: 66.5 kcal and 122.5 mg sodium round half to even.
        Record("BREAD,WHEAT", 1, "slice", 25, "g",
               {.fat = 3.29 * 0.25, .satFat = 0.717 * 0.25, .sodium = 122, .carb = 50.61 * 0.25, .fiber = 2.4 * 0.25,
                .protein = 7.64 * 0.25, .calories = 66},
               true),
        // No household weight: 100 g.
        Record("SALT,TABLE", 100, "g", 0, "", {.sodium = 38758}),
        Record("SAUCE,HOT^CHILI", 1, "tsp", 4.7f, "g", {.sodium = 94, .carb = 9 * 0.047, .protein = 0.047, .calories = 2}),
    };
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(want[i].Name);
        ExpectSameRecord(ToIngredientRecord(table.foods[i], ImportName(table.foods[i].description)), want[i]);
    }
}

TEST(UsdaFoods, FullDescriptionsAndWeightFileTakePrecedence) {
    FoodTable table = ReadFixture();
    const std::string foodDes =
        "~01077~^~0100~^~Milk, whole, 3.25% milkfat, with added vitamin D~^~MILK,WHL~^~~^~~^~Y~^~~^0^~~^6.38^4.27^8.79^3.87\r\n"
        "~18075~^~1800~^~Bread, wheat, commercially prepared, toasted, with added sesame seeds and poppy "
        "seeds~^~BREAD,WHEAT~^~~^~~^~Y~^~~^0^~~^5.70^4.00^9.00^4.00\r\n";
    // The sauce's first weight by sequence is 2 fl oz (a quarter cup), though listed
    // second; its plain tablespoon comes before a fluid ounce as the record's measure.
    const std::string weight = "~99001~^2^1^~tbsp~^14^^\r\n~99001~^1^2^~fl oz~^60^3^0.5\r\n";
    ASSERT_TRUE(ReadFoodDescriptions(foodDes, table).ok());
    ASSERT_TRUE(ReadWeights(weight, table).ok());

    EXPECT_EQ(ImportName(table.foods[0].description), "Milk, whole, 3.25% milkfat, with added vitamin D");
    EXPECT_EQ(ImportName(table.foods[1].description), "Bread, wheat, commercially prepared, toasted, with added");
    const IngredientRecord sauce = ToIngredientRecord(table.foods[3], "Sauce");
    EXPECT_FLOAT_EQ(sauce.Quantity1, 1);
    EXPECT_EQ(sauce.Measure1, "tbs");
    EXPECT_FLOAT_EQ(sauce.Quantity2, 14);
    EXPECT_FLOAT_EQ(sauce.Calories, 6);  // 40 kcal a 100 g
    EXPECT_EQ(table.foods[3].weights.front().description, "fl oz");  // in sequence order
    // Foods WEIGHT.txt does not name keep the weights of ABBREV.txt.
    EXPECT_EQ(ToIngredientRecord(table.foods[1], "Bread").Measure1, "slice");
}

TEST(UsdaFoods, DamagedFilesAreRefusedNamingTheLine) {
    const std::string good = AbbrevLine({{Id, "~01~"}, {Desc, "~A~"}});
    const struct {
        const char* what;
        std::string content;
        const char* needle;
    } cases[] = {
        {"unknown layout", AbbrevLine({{Id, "~01~"}}, 40) + "\n", "line 1: 40 fields"},
        {"short line later", good + "\n\n" + AbbrevLine({{Id, "~02~"}}, 50) + "\n", "line 3: 50 fields"},
        {"letters in a number", good + "\n" + AbbrevLine({{Id, "~02~"}, {Kcal, "abc"}}) + "\n",
         "line 2: field 4 (\"abc\") is not a number"},
        {"no food number", AbbrevLine({{Id, "~~"}}) + "\n", "line 1: the food has no number"},
        // A text field without its closing '~' takes the rest of the line with it.
        {"unclosed text first in the line", good + "\n" + AbbrevLine({{Id, "~02"}}) + "\n",
         "ABBREV.txt, line 2: 1 fields"},
        {"unclosed text later in the line", good + "\n" + AbbrevLine({{Id, "~02~"}, {Desc, "~B"}}) + "\n",
         "ABBREV.txt, line 2: 2 fields"},
        {"empty file", "\r\n", "is empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FoodTable table;
        table.foods.push_back(Food{});  // a refused file leaves the table as it was
        const StoreResult r = ReadAbbrev(c.content, table);
        EXPECT_EQ(r.kind, ErrorKind::Damaged);
        EXPECT_NE(r.error.find(c.needle), std::string::npos) << r.error;
        EXPECT_EQ(table.foods.size(), 1u);
    }
    FoodTable table = ReadFixture();
    EXPECT_NE(ReadWeights("~01077~^x^1^~cup~^244\n", table).error.find("WEIGHT.txt, line 1"), std::string::npos);
}

TEST(UsdaFoods, ReadsTheOlderLayoutAndEitherEightBitEncoding) {
    // Release 21: no vitamin D columns, so saturated fat, cholesterol and the weights
    // stand two columns earlier.
    const std::string sr21 = AbbrevLine({{Id, "~05000~"}, {Desc, "~P\xC2\xC3T\xC9~"}, {Kcal, "100"}, {42, "2"},
                                         {45, "50"}, {46, "10"}, {47, "~1 tbsp~"}, {48, ""}, {49, "~~"}},
                                        51);
    FoodTable table;
    ASSERT_TRUE(ReadAbbrev(sr21 + "\n", table).ok());
    EXPECT_EQ(table.layout, AbbrevLayout::Sr21);
    const Food& food = table.foods.at(0);
    EXPECT_DOUBLE_EQ(food.satFat, 2);
    EXPECT_DOUBLE_EQ(food.cholesterolMg, 50);
    ASSERT_EQ(food.weights.size(), 1u);
    EXPECT_EQ(food.weights[0].description, "tbsp");
    EXPECT_EQ(food.description, "P\xC2\xC3T\xC9");  // Latin-1 bytes are Windows-1252 bytes

    // A copy converted to UTF-8 reads as the same text.
    FoodTable utf8;
    ASSERT_TRUE(ReadAbbrev(AbbrevLine({{Id, "~05000~"}, {Desc, "~P\xC3\x82\xC3\x83T\xC3\x89~"}}) + "\n", utf8).ok());
    EXPECT_EQ(utf8.foods.at(0).description, "P\xC2\xC3T\xC9");
}

TEST(UsdaFoods, NamesAreCleanedAndCutAtAWord) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"Cheese, cheddar", "Cheese, cheddar"},
        {"  Two   blanks\tand a tab ", "Two blanks and a tab"},
        {std::string("Mark \xA5 character"), "Mark character"},
        {std::string(70, 'x'), std::string(60, 'x')},
        {"Soup, " + std::string(56, 'a') + " b", "Soup"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(ImportName(c.in), c.out);
        EXPECT_FALSE(CheckStorableBytes(ImportName(c.in), TextUse::RecipeFile).has_value());
    }
}

TEST(UsdaFoods, HouseholdMeasuresMapToOurUnits) {
    const struct {
        const char* desc;
        double amount;
        const char* unit;
        double mapped;
        bool own;
    } cases[] = {
        {"cup, chopped", 1, "cup", 1, false}, {"cups", 2, "cup", 2, false},   {"tbsp", 1, "tbs", 1, false},
        {"tsp", 0.5, "tsp", 0.5, false},      {"oz", 1, "oz", 1, false},      {"lb", 1, "lb", 1, false},
        {"fl oz", 4, "cup", 0.5, false},      {"pint", 1, "pint", 1, false},  {"quart", 1, "quart", 1, false},
        {"slice", 1, "slice", 1, true},       {"medium (2-1/4\" dia)", 1, "medium", 1, true},
        {"slice, large (4-1/2\" x 3\")", 2, "slice", 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        const MappedMeasure m = MapMeasure({c.amount, c.desc, 100});
        EXPECT_EQ(m.unit, c.unit);
        EXPECT_DOUBLE_EQ(m.amount, c.mapped);
        EXPECT_EQ(m.own, c.own);
    }
    // A weight as the first measure has no second measure in grams: two measures are
    // never of the same kind.
    Food steak;
    steak.kcal = 200;
    steak.weights = {{3, "oz", 85}};
    const IngredientRecord r = ToIngredientRecord(steak, "Steak");
    EXPECT_EQ(r.Measure1, "oz");
    EXPECT_FLOAT_EQ(r.Quantity1, 3);
    EXPECT_EQ(r.Measure2, "");
    EXPECT_FLOAT_EQ(r.Calories, 170);
}

TEST(UsdaFoods, ClashesAreSkippedOrReplacedAndRepeatedNamesMadeUnique) {
    FoodTable foods = ReadFixture();
    // A fifth food whose name comes out as the milk's, and whose figures fail the
    // wizard's calorie check.
    Food twin = foods.foods[0];
    twin.id = "01078";
    twin.kcal = 5;
    foods.foods.push_back(twin);

    IngredientTable stored;
    stored.records.push_back(ToIngredientRecord(foods.foods[2], "Flour"));
    stored.records.push_back(ToIngredientRecord(foods.foods[2], "salt,table"));  // same name, other case

    const std::vector<std::size_t> all = {0, 1, 2, 3, 4};
    const ImportPlan skip = PlanImport(stored, foods, all, ClashRule::Skip);
    ASSERT_EQ(skip.added.size(), 4u);
    // Both foods of the shared name end with their numbers, whichever is chosen.
    EXPECT_EQ(skip.added[0].Name, "MILK,WHL,3.25% MILKFAT,W/ ADDED VIT D #01077");
    EXPECT_EQ(skip.added[3].Name, "MILK,WHL,3.25% MILKFAT,W/ ADDED VIT D #01078");
    EXPECT_EQ(skip.renamed, (std::vector<std::string>{"MILK,WHL,3.25% MILKFAT,W/ ADDED VIT D #01077",
                                                      "MILK,WHL,3.25% MILKFAT,W/ ADDED VIT D #01078"}));
    EXPECT_EQ(PlanImport(stored, foods, {4}, ClashRule::Skip).added.at(0).Name, skip.added[3].Name);
    EXPECT_EQ(skip.skipped, std::vector<std::string>{"SALT,TABLE"});
    EXPECT_TRUE(skip.replaced.empty());
    EXPECT_EQ(skip.failingCheck, std::vector<std::string>{"MILK,WHL,3.25% MILKFAT,W/ ADDED VIT D #01078"});

    const ImportPlan replace = PlanImport(stored, foods, all, ClashRule::Replace);
    EXPECT_EQ(replace.added.size(), 4u);
    ASSERT_EQ(replace.replaced.size(), 1u);
    EXPECT_EQ(replace.replaced[0].first, 1u);
    EXPECT_EQ(replace.replaced[0].second.Name, "SALT,TABLE");
    EXPECT_TRUE(replace.skipped.empty());

    // The same food chosen twice is added once.
    EXPECT_EQ(PlanImport(stored, foods, {1, 1}, ClashRule::Skip).added.size(), 1u);
}

namespace {

const usda::FoodTable& BundledTable() {
    static const usda::FoodTable table = [] {
        usda::FoodTable t;
        EXPECT_TRUE(ReadFoodFolder(std::filesystem::path(QUILLAMET_SOURCE_DIR) / "resources" / "usda", t).ok());
        return t;
    }();
    return table;
}

}  // namespace

// Over the whole bundled table: a food with a plain volume row is stored in it with its
// grams, so both families of measures are offered; the rest in their first counted unit.
TEST(UsdaFoods, TheRecordsMeasureTakesBothVolumeAndWeight) {
    const usda::FoodTable& table = BundledTable();
    ASSERT_GT(table.foods.size(), 8000u);
    int withVolume = 0;
    for (const Food& food : table.foods) {
        const bool plain = std::any_of(food.weights.begin(), food.weights.end(), [](const HouseholdWeight& w) {
            return w.grams > 0 && w.amount > 0 &&
                   (IsPlainVolumeRow(w, "cup") || IsPlainVolumeRow(w, "tbsp") || IsPlainVolumeRow(w, "tsp") ||
                    IsPlainVolumeRow(w, "fl oz"));
        });
        const IngredientRecord record = ToIngredientRecord(food, "x");
        if (plain) {
            ++withVolume;
            EXPECT_TRUE(IsVolumeUnit(record.Measure1)) << food.id << " " << record.Measure1;
            EXPECT_EQ(record.Measure2, "g") << food.id;
            EXPECT_EQ(record.IsUnique, 0) << food.id;
        }
    }
    EXPECT_GT(withVolume, 2500);  // 2,709 of them in Release 25
    struct Case {
        const char* id;
        float quantity;
        const char* measure;
        float grams;
    };
    const Case cases[] = {
        {"01001", 1, "cup", 227},   // butter, not its pat
        {"19335", 1, "cup", 200},   // granulated sugar, not a serving packet
        {"20081", 1, "cup", 125},   // all-purpose flour
        {"01053", 1, "tbs", 15},    // heavy cream: poured, not whipped
        {"01123", 1, "large", 50},  // an egg: counted, not by the cup of 4.86 eggs
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const auto food = std::find_if(table.foods.begin(), table.foods.end(), [&](const Food& f) { return f.id == c.id; });
        ASSERT_NE(food, table.foods.end());
        const IngredientRecord record = ToIngredientRecord(*food, "x");
        EXPECT_FLOAT_EQ(record.Quantity1, c.quantity);
        EXPECT_EQ(record.Measure1, c.measure);
        EXPECT_FLOAT_EQ(record.Quantity2, c.grams);
        EXPECT_EQ(record.Measure2, "g");
    }
}

// The figures of today's labels a food brings beside its record, for the amount the
// record is stored in: what the table gives, an empty field left unknown, and an added
// sugar's sugars counted as added.
TEST(UsdaFoods, TheSideEntryCarriesTheTablesFurtherFiguresForTheStoredAmount) {
    const usda::FoodTable& table = BundledTable();
    const auto entryOf = [&](const char* number) {
        const auto food = std::find_if(table.foods.begin(), table.foods.end(),
                                       [&](const Food& f) { return f.id == number; });
        EXPECT_NE(food, table.foods.end()) << number;
        return usda::SideEntryOf(table, *food);
    };
    const SideEntry milk = entryOf("01077");  // stored per cup, 244 g
    EXPECT_EQ(milk.source, (FoodSource{"USDA SR22-28", "01077"}));
    EXPECT_NEAR(milk.figures.at("sugars_g"), 5.05 * 2.44, 1e-9);
    EXPECT_NEAR(milk.figures.at("calcium_mg"), 113 * 2.44, 1e-9);
    EXPECT_NEAR(milk.figures.at("vitamin_d_mcg"), 1.3 * 2.44, 1e-9);
    EXPECT_EQ(milk.figures.at("added_sugars_g"), 0);  // the table lists its added sugars: none here
    EXPECT_FALSE(milk.addedSugar);
    EXPECT_EQ(milk.figures.count("trans_fat_g"), 0u);  // the table has no such figure

    const SideEntry sugar = entryOf("19335");  // per cup, 200 g
    EXPECT_TRUE(sugar.addedSugar);
    EXPECT_NEAR(sugar.figures.at("added_sugars_g"), 99.8 * 2, 1e-9);
    EXPECT_EQ(sugar.figures.at("added_sugars_g"), sugar.figures.at("sugars_g"));

    const SideEntry lamb = entryOf("17226");  // its sugars left empty by the table
    EXPECT_EQ(lamb.figures.count("sugars_g"), 0u);
    EXPECT_EQ(lamb.figures.count("calcium_mg"), 1u);
}
