// The USDA import on the real releases in the repository (Release 25 with its three
// tables, as Quillamet ships it; Release 28 with ABBREV.txt alone, a test file), and
// on copies of them as users hold them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "nutrition/ingredient_wizard.h"
#include "nutrition/measures.h"
#include "nutrition/numbers.h"
#include "foods/starter_foods.h"
#include "foods/usda_foods.h"
#include "store/text.h"
#include "support/temp_dir.h"

using namespace quillamet;
using namespace quillamet::usda;

namespace {

// The real releases in the repository: Release 25 as Quillamet ships it, Release 28's
// ABBREV.txt as a test file.
const std::filesystem::path kSource = QUILLAMET_SOURCE_DIR;
const std::filesystem::path kReleases = kSource / "tests/foods/data";

std::filesystem::path ReleaseFolder(const std::string& name) {
    return name == "sr25" ? kSource / "resources/usda" : kReleases / name;
}
const char* const kTableFiles[] = {"ABBREV.txt", "FOOD_DES.txt", "WEIGHT.txt"};

#define REQUIRE_RELEASES()                                                             \
    do {                                                                                    \
        ASSERT_TRUE(std::filesystem::is_directory(kReleases)) << "no " << kReleases;        \
    } while (false)

std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A release read once for the whole run.
const FoodTable& Release(const std::string& name) {
    static std::map<std::string, FoodTable> read;
    auto it = read.find(name);
    if (it == read.end()) {
        FoodTable table;
        const StoreResult r = ReadFoodFolder(ReleaseFolder(name), table);
        EXPECT_TRUE(r.ok()) << r.error;
        it = read.emplace(name, std::move(table)).first;
    }
    return it->second;
}

std::size_t FoodIndex(const FoodTable& table, std::string_view id) {
    for (std::size_t i = 0; i < table.foods.size(); ++i) {
        if (table.foods[i].id == id) return i;
    }
    ADD_FAILURE() << "no food " << id;
    return 0;
}

// The first food whose reading differs, or "" when the tables hold the same foods.
std::string FirstDifference(const FoodTable& a, const FoodTable& b) {
    if (a.foods.size() != b.foods.size()) return "food count";
    if (a.hasFullDescriptions != b.hasFullDescriptions || a.hasWeightFile != b.hasWeightFile) return "files";
    for (std::size_t i = 0; i < a.foods.size(); ++i) {
        const Food& x = a.foods[i];
        const Food& y = b.foods[i];
        bool same = x.id == y.id && x.description == y.description && x.kcal == y.kcal && x.fat == y.fat &&
                    x.satFat == y.satFat && x.cholesterolMg == y.cholesterolMg && x.sodiumMg == y.sodiumMg &&
                    x.carbs == y.carbs && x.fiber == y.fiber && x.protein == y.protein && x.missing == y.missing &&
                    x.unheldCharacters == y.unheldCharacters && x.weights.size() == y.weights.size();
        for (std::size_t w = 0; same && w < x.weights.size(); ++w) {
            same = x.weights[w].amount == y.weights[w].amount && x.weights[w].grams == y.weights[w].grams &&
                   x.weights[w].description == y.weights[w].description;
        }
        if (!same) return "food " + x.id;
    }
    return {};
}

// Latin-1 bytes as UTF-8.
std::string Latin1ToUtf8(std::string_view bytes) {
    std::string out;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            out += c;
        } else {
            out += static_cast<char>(0xC0 | (b >> 6));
            out += static_cast<char>(0x80 | (b & 0x3F));
        }
    }
    return out;
}

std::string Replaced(std::string text, std::string_view from, std::string_view to) {
    std::string out;
    for (std::size_t at = 0;;) {
        const std::size_t next = text.find(from, at);
        out.append(text, at, next == std::string::npos ? std::string::npos : next - at);
        if (next == std::string::npos) break;
        out += to;
        at = next + from.size();
    }
    return out;
}

std::size_t LineCount(std::string_view text) {
    std::size_t n = 0;
    for (const char c : text) n += c == '\n' ? 1 : 0;
    return n;
}

}  // namespace

// Every food keeps a name of its own, whatever else is read or checked.
TEST(UsdaRelease, EveryFoodHasANameOfItsOwnEndingAtAWord) {
    REQUIRE_RELEASES();
    for (const char* release : {"sr25", "sr28"}) {
        SCOPED_TRACE(release);
        const FoodTable& table = Release(release);
        const std::vector<FoodName> names = NameFoods(table);
        ASSERT_EQ(names.size(), table.foods.size());
        std::set<std::string> folded;
        for (std::size_t i = 0; i < names.size(); ++i) {
            const Food& food = table.foods[i];
            const std::string& name = names[i].name;
            SCOPED_TRACE(food.id + " " + name);
            EXPECT_EQ(names[i].refusal, "");
            EXPECT_TRUE(folded.insert(FoldCase(TrimBlanks(name))).second) << "a second food of this name";
            ASSERT_FALSE(name.empty());
            EXPECT_LE(name.size(), kNameWidth);
            EXPECT_EQ(std::string(",( ").find(name.back()), std::string::npos);
            EXPECT_FALSE(CheckStorableBytes(name, TextUse::RecipeFile).has_value());

            // A food the table names itself (the starter list's short names) has
            // that name.
            if (const auto own = table.ownNames.find(food.id); own != table.ownNames.end()) {
                EXPECT_EQ(name, own->second);
                continue;
            }
            // The name is the description, or parts of it in their order (the first
            // kept, brackets perhaps dropped, the last perhaps cut at a word), or
            // failing that the description up to a word's end; then perhaps the number.
            const std::string suffix = " #" + food.id;
            const bool numbered = name.size() > suffix.size() && name.ends_with(suffix);
            EXPECT_EQ(numbered, names[i].numbered);
            const std::string words = numbered ? name.substr(0, name.size() - suffix.size()) : name;
            const std::string description = CleanDescription(food.description);
            const std::vector<std::string> parts = DescriptionParts(description);
            const std::vector<std::string> kept = DescriptionParts(words);
            // (The last part kept may be cut at a word.)
            const auto same = [&](const std::string& part, std::size_t k) {
                const bool last = k + 1 == kept.size();
                for (const std::string& p : {part, WithoutBrackets(part)}) {
                    if (p == kept[k] || (last && p.starts_with(kept[k] + " "))) return true;
                }
                return false;
            };
            std::size_t at = 0;
            bool inOrder = !kept.empty() && same(parts[0], 0);
            for (std::size_t k = 1; inOrder && k < kept.size(); ++k) {
                while (at < parts.size() && !same(parts[at], k)) ++at;
                inOrder = at < parts.size();
            }
            const bool cutAtWord = description.starts_with(words) &&
                                   (words.size() == description.size() ||
                                    std::string(" ,(").find(description[words.size()]) != std::string::npos);
            EXPECT_TRUE(inOrder || cutAtWord) << description;
            // A form the description says as a part of its own stays in the name
            // whenever the first part leaves room for it.
            for (const char* form : {"canned", "raw", "cooked", "dried", "frozen"}) {
                const bool said = std::find(parts.begin(), parts.end(), form) != parts.end();
                if (said && WithoutBrackets(parts[0]).size() + 2 + std::strlen(form) <= kNameWidth - (numbered ? suffix.size() : 0)) {
                    EXPECT_NE(std::find(kept.begin(), kept.end(), form), kept.end()) << form << " in " << description;
                }
            }
        }
    }

    // The six lamb loin cuts that once all read "..., trimmed to".
    const FoodTable& sr25 = Release("sr25");
    const std::vector<FoodName> names = NameFoods(sr25);
    std::set<std::string> lamb;
    for (std::size_t i = 0; i < sr25.foods.size(); ++i) {
        if (ImportName(sr25.foods[i].description) == "Lamb, domestic, loin, separable lean and fat, trimmed to") {
            lamb.insert(names[i].name);
        }
    }
    EXPECT_EQ(lamb.size(), 6u);
}

// Importing one food, then another, then all: the stored ones are recognised, and
// only they.
TEST(UsdaRelease, ImportingAgainRecognisesExactlyTheFoodsStored) {
    REQUIRE_RELEASES();
    const FoodTable& table = Release("sr25");
    const std::vector<FoodName> names = NameFoods(table);
    const std::size_t first = FoodIndex(table, "17236");   // two of the six lamb loin cuts
    const std::size_t second = FoodIndex(table, "17025");

    IngredientTable stored;
    for (const std::size_t food : {first, second}) {
        const ImportPlan one = PlanImport(stored, table, {food}, ClashRule::Skip);
        ASSERT_EQ(one.added.size(), 1u);
        EXPECT_TRUE(one.skipped.empty());
        EXPECT_EQ(one.added[0].Name, names[food].name);  // the same name as among all foods
        stored.records.push_back(one.added[0]);
    }

    std::vector<std::size_t> all(table.foods.size());
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
    const ImportPlan skip = PlanImport(stored, table, all, ClashRule::Skip);
    EXPECT_EQ(std::set<std::string>(skip.skipped.begin(), skip.skipped.end()),
              (std::set<std::string>{names[first].name, names[second].name}));
    EXPECT_EQ(skip.added.size(), table.foods.size() - 2);

    // Replacing puts each food over its own record: the same bytes as before.
    const ImportPlan replace = PlanImport(stored, table, all, ClashRule::Replace);
    ASSERT_EQ(replace.replaced.size(), 2u);
    for (const auto& [index, record] : replace.replaced) {
        EXPECT_EQ(EncodeIngredientRecord(record), EncodeIngredientRecord(stored.records[index]));
    }
}

// A line of 1 oz of any food gives the figures of 28.35 g of it, whichever measure
// its record was stored in.
TEST(UsdaRelease, WeightMeasuresAgreeWithTheirGrams) {
    REQUIRE_RELEASES();
    for (const char* release : {"sr25", "sr28"}) {
        SCOPED_TRACE(release);
        const FoodTable& table = Release(release);
        for (const Food& food : table.foods) {
            const IngredientRecord record = ToIngredientRecord(food, "x");
            const ResolvedMeasure ounce = ResolveMeasure(record, "oz");
            if (food.fat <= 0 || !ounce.usable() || ounce.factor == 0) continue;
            if (ConvertMeasure("oz", record.Measure1) == 0 && ConvertMeasure("oz", record.Measure2) == 0) continue;
            const double fat = 1.0 / ounce.amount * ounce.factor * record.FatGrams;
            EXPECT_NEAR(fat, food.fat * 0.2835, food.fat * 0.2835 * kWeightTolerance * 1.01)
                << food.id << " " << record.Quantity1 << " " << record.Measure1;
        }
    }

    // The pork sirloin's "3 lb" weighs 85 g: as the record's measure it is stored as
    // 85 g, with their figures. With its chop beside it, the chop is the measure.
    const Food& pork = Release("sr25").foods[FoodIndex(Release("sr25"), "10210")];
    EXPECT_EQ(ToIngredientRecord(pork, "Pork").Measure1, "chop");
    Food poundOnly = pork;
    poundOnly.weights.resize(1);
    const IngredientRecord record = ToIngredientRecord(poundOnly, "Pork");
    EXPECT_EQ(record.Measure1, "g");
    EXPECT_FLOAT_EQ(record.Quantity1, 85);
    EXPECT_EQ(record.Measure2, "");
    EXPECT_FLOAT_EQ(record.Calories, static_cast<float>(Nearest(pork.kcal * 0.85)));
}

// The figures a release leaves empty are known per food, stored as 0 and told.
TEST(UsdaRelease, MissingFiguresAreKnownPerFood) {
    REQUIRE_RELEASES();
    const FoodTable& table = Release("sr25");
    // The columns of each figure in ABBREV.txt, read here apart from the reader.
    const std::map<int, Figure> columns = {{3, Figure::Calories},     {4, Figure::Protein}, {5, Figure::Fat},
                                           {7, Figure::Carbohydrate}, {8, Figure::Fiber},   {15, Figure::Sodium},
                                           {44, Figure::SatFat},      {47, Figure::Cholesterol}};
    std::map<Figure, std::size_t> counts;
    std::istringstream lines(ReadBytes(ReleaseFolder("sr25") / "ABBREV.txt"));
    std::size_t food = 0;
    for (std::string line; std::getline(lines, line); ++food) {
        ASSERT_LT(food, table.foods.size());
        FigureSet empty;
        int column = 0;
        std::size_t start = 0;
        for (std::size_t at = 0; at <= line.size(); ++at) {
            if (at < line.size() && line[at] != '^') continue;
            const std::string field = line.substr(start, at - start);
            if (columns.count(column) && (field.empty() || field == "\r")) {
                empty.insert(columns.at(column));
                ++counts[columns.at(column)];
            }
            ++column;
            start = at + 1;
        }
        EXPECT_EQ(table.foods[food].missing, empty) << table.foods[food].id;
    }
    const std::map<Figure, std::size_t> issue = {
        {Figure::SatFat, 340}, {Figure::Cholesterol, 362}, {Figure::Fiber, 660}, {Figure::Sodium, 83}};
    for (const auto& [figure, count] : issue) EXPECT_EQ(counts[figure], count) << FigureKey(figure);

    // Imported, each is told with its missing figures, and holds 0 for them.
    std::vector<std::size_t> all(table.foods.size());
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
    const ImportPlan plan = PlanImport(IngredientTable{}, table, all, ClashRule::Skip);
    ASSERT_EQ(plan.added.size(), table.foods.size());
    std::size_t withMissing = 0;
    for (const Food& f : table.foods) withMissing += f.missing.empty() ? 0 : 1;
    ASSERT_EQ(plan.missingFigures.size(), withMissing);
    for (std::size_t i = 0, told = 0; i < table.foods.size() && told < plan.missingFigures.size(); ++i) {
        if (table.foods[i].missing.empty()) continue;
        const auto& [name, figures] = plan.missingFigures[told++];
        EXPECT_EQ(figures, table.foods[i].missing);
        const IngredientRecord& record = plan.added[i];
        EXPECT_EQ(record.Name, name);
        if (figures.contains(Figure::Fiber)) {
            EXPECT_EQ(record.FiberGrams, 0.0f);
        }
        if (figures.contains(Figure::Cholesterol)) {
            EXPECT_EQ(record.CholesterolMg, 0);
        }
    }
}

// Copies of the real tables as users hold them: read as the originals, or refused
// naming the file and the line.
TEST(UsdaRelease, UserCopiesAreReadOrRefusedNamingTheLine) {
    REQUIRE_RELEASES();
    std::map<std::string, std::string> original;
    for (const char* file : kTableFiles) original[file] = ReadBytes(ReleaseFolder("sr25") / file);
    const FoodTable& sr25 = Release("sr25");
    const std::string weights = original["WEIGHT.txt"];
    const std::string foodDes = original["FOOD_DES.txt"];
    // The last weight, "~93600~^1^3^~oz~^85^^", cut after its 8.
    const std::string cutWeights = weights.substr(0, weights.size() - 5);
    ASSERT_TRUE(cutWeights.ends_with("~93600~^1^3^~oz~^8"));
    // The tenth description cut inside its text.
    std::size_t tenth = 0;
    for (int i = 0; i < 9; ++i) tenth = foodDes.find('\n', tenth) + 1;
    const std::string damagedDes = foodDes.substr(0, tenth + 20) + foodDes.substr(foodDes.find('\r', tenth));

    const struct {
        const char* what;
        std::function<std::string(const std::string& file, const std::string& bytes)> change;
        std::string refusal;  // "" when the copy reads as the original
    } cases[] = {
        {"byte-order marks", [](const std::string&, const std::string& b) { return "\xEF\xBB\xBF" + b; }, ""},
        {"LF line ends", [](const std::string&, const std::string& b) { return Replaced(b, "\r\n", "\n"); }, ""},
        {"CR line ends", [](const std::string&, const std::string& b) { return Replaced(b, "\r\n", "\r"); }, ""},
        {"blank lines between records",
         [](const std::string&, const std::string& b) { return Replaced(b, "\r\n", "\r\n\r\n"); }, ""},
        {"an end-of-file mark", [](const std::string&, const std::string& b) { return b + "\x1a"; }, ""},
        {"cut WEIGHT.txt",
         [&](const std::string& f, const std::string& b) { return f == "WEIGHT.txt" ? cutWeights : b; },
         "WEIGHT.txt, line " + std::to_string(LineCount(weights)) + ": the line has no line end"},
        {"cut ABBREV.txt, CR line ends",
         [](const std::string& f, const std::string& b) {
             const std::string cr = Replaced(b, "\r\n", "\r");
             return f == "ABBREV.txt" ? cr.substr(0, cr.size() - 1) : cr;
         },
         "ABBREV.txt, line " + std::to_string(sr25.foods.size()) + ": the line has no line end"},
        {"damaged FOOD_DES.txt",
         [&](const std::string& f, const std::string& b) { return f == "FOOD_DES.txt" ? damagedDes : b; },
         "FOOD_DES.txt, line 10: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        quillamet::testing::TempDir folder;
        for (const auto& [file, bytes] : original) folder.write(file, c.change(file, bytes));
        FoodTable table;
        table.foods.emplace_back().id = "kept";  // a refused folder leaves the table as it was
        const StoreResult r = ReadFoodFolder(folder.path(), table);
        if (c.refusal.empty()) {
            ASSERT_TRUE(r.ok()) << r.error;
            EXPECT_EQ(FirstDifference(table, sr25), "");
        } else {
            EXPECT_EQ(r.kind, ErrorKind::Damaged);
            EXPECT_NE(r.error.find(c.refusal), std::string::npos) << r.error;
            EXPECT_EQ(table.foods.size(), 1u);
        }
    }
}

// Release 28's ABBREV.txt is Latin-1 ("1 Entrée" in food 22996); converted to UTF-8,
// with or without a byte-order mark, it reads the same.
TEST(UsdaRelease, AUtf8CopyReadsAsTheOriginal) {
    REQUIRE_RELEASES();
    const std::string latin1 = ReadBytes(ReleaseFolder("sr28") / "ABBREV.txt");
    const FoodTable& sr28 = Release("sr28");
    const Food& entree = sr28.foods[FoodIndex(sr28, "22996")];
    ASSERT_FALSE(entree.weights.empty());
    EXPECT_EQ(entree.weights[0].description, "Entr\xE9" "e");
    for (const std::string& copy : {Latin1ToUtf8(latin1), "\xEF\xBB\xBF" + Latin1ToUtf8(latin1)}) {
        FoodTable table;
        ASSERT_TRUE(ReadAbbrev(copy, table).ok());
        EXPECT_EQ(FirstDifference(table, sr28), "");
    }
}

// Foods the ingredient wizard would refuse are not imported, and say why; the
// recipe file's mark letters and letters beyond Windows-1252 become plain letters.
TEST(UsdaRelease, FoodsAWizardWouldRefuseAreListedWithWhy) {
    REQUIRE_RELEASES();
    std::string abbrev = Latin1ToUtf8(ReadBytes(ReleaseFolder("sr28") / "ABBREV.txt"));
    // Changes to named foods of the release, line by line.
    const auto change = [&abbrev](std::string_view from, std::string_view to) {
        ASSERT_NE(abbrev.find(from), std::string::npos) << from;
        abbrev = Replaced(abbrev, from, to);
    };
    change("~01001~^~BUTTER,WITH SALT~", "~01001~^~CR\xC3\x88ME FRA\xC3\x8E" "CHE~");  // È Î
    change("~01002~^~BUTTER,WHIPPED,W/ SALT~",  // ß Ł ó ź
           "~01002~^~STRA\xC3\x9F" "E \xC5\x81" "\xC3\xB3" "d\xC5\xBA~");
    change("~01003~^~BUTTER OIL,ANHYDROUS~", "~01003~^~BUTTER OIL \xE4\xB8\xAD~");                  // 中
    change("~01004~^~CHEESE,BLUE~^42.41^353^21.40^28.74", "~01004~^~CHEESE,BLUE~^42.41^353^21.40^-28.74");
    change("~01005~^~CHEESE,BRICK~^41.11^371", "~01005~^~CHEESE,BRICK~^41.11^5.6e22");
    change("~01006~^~CHEESE,BRIE~", "~01006~^~\xC2\xAE\xC2\xA7~");  // marks only: named by its number
    change("~01007~^~CHEESE,CAMEMBERT~", "~\x01~^~\xC2\xAE~");      // neither name nor number
    // A name shared with a food whose number is too long to tell them apart, and
    // one shared by two foods of the same number.
    const std::string longNumber(60, '9');
    change("~01010~^~CHEESE,CHESHIRE~", "~" + longNumber + "~^~CHEESE,CHEDDAR~");
    change("~01012~^~CHEESE,COTTAGE,CRMD,LRG OR SML CURD~", "~01011~^~CHEESE,COLBY~");
    FoodTable table;
    const StoreResult r = ReadAbbrev(abbrev, table);
    ASSERT_TRUE(r.ok()) << r.error;
    // A measure too small for a 32-bit float.
    table.foods[FoodIndex(table, "01008")].weights = {{1e-50, "cup", 132}};

    const std::vector<FoodName> names = NameFoods(table);
    const struct {
        const char* id;
        const char* name;
        const char* refusal;
    } cases[] = {
        {"01001", "CREME FRAICHE", ""},
        {"01002", "STRASSE L\xF3" "dz", ""},
        {"01003", "BUTTER OIL ?", "its text holds a character the files cannot hold (U+4E2D)"},
        {"01004", "CHEESE,BLUE", "its figure for fat is negative"},
        {"01005", "CHEESE,BRICK", "its figure for calories is too large to store"},
        {"01006", "01006", ""},
        {"\x01", "(a food without name or number)", "it has no name"},
        {"01008", "CHEESE,CARAWAY", "its household measure (cup) is too small to store"},
        {"01009", "CHEESE,CHEDDAR #01009", ""},
        {longNumber.c_str(), "CHEESE,CHEDDAR", "another food of the table has the same name, and its food number"},
        {"01011", "CHEESE,COLBY #01011", "another food of the table has the same name and number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const std::size_t i = FoodIndex(table, c.id);
        EXPECT_EQ(names[i].name, c.name);
        EXPECT_TRUE(names[i].refusal.starts_with(c.refusal)) << names[i].refusal;
        EXPECT_EQ(names[i].refusal.empty(), *c.refusal == 0);
        // Refused foods are listed with why, never stored.
        const ImportPlan plan = PlanImport(IngredientTable{}, table, names, {i}, ClashRule::Skip);
        EXPECT_EQ(plan.added.size(), names[i].refusal.empty() ? 1u : 0u);
        EXPECT_EQ(plan.refused.size(), names[i].refusal.empty() ? 0u : 1u);
    }
    std::size_t sameNumber = 0;
    for (std::size_t i = 0; i < table.foods.size(); ++i) {
        if (table.foods[i].id == "01011") sameNumber += names[i].refusal.empty() ? 0 : 1;
    }
    EXPECT_EQ(sameNumber, 2u);
}

namespace {

// The search sees the whole description and the short one, not only the name the
// food is stored under: words a long name lost still find the food.
TEST(UsdaRelease, TheSearchSeesTheWholeDescription) {
    const FoodTable& table = Release("sr25");
    const FoodSearch search(table);
    const auto holds = [](const Food& food, std::string_view word) {
        return FoldCase(food.description).find(word) != std::string::npos ||
               FoldCase(food.shortDescription).find(word) != std::string::npos;
    };
    std::size_t expected = 0;
    for (const Food& food : table.foods) expected += holds(food, "lamb") && holds(food, "roasted") ? 1 : 0;
    ASSERT_GE(expected, 38u);
    const std::vector<std::size_t> found = search.Find("lamb roasted", MatchRule::All);
    EXPECT_EQ(found.size(), expected);
    for (const std::size_t i : found) EXPECT_TRUE(holds(table.foods[i], "lamb") && holds(table.foods[i], "roasted"));
    // Any: the foods of the first word first, each group in the list's order.
    const std::vector<std::size_t> any = search.Find("roasted lamb", MatchRule::Any);
    ASSERT_FALSE(any.empty());
    EXPECT_TRUE(holds(table.foods[any.front()], "roasted"));
}

}  // namespace

namespace {

// The starter set: every food it names is in the table that comes with Quillamet, is
// imported under a name of its own, and has all eight figures.
TEST(UsdaRelease, TheStarterSetIsWholeFoodsOfTheBundledTable) {
    const FoodTable& table = Release("sr25");
    const std::vector<std::string> numbers = ReadStarterList(ReadBytes(ReleaseFolder("sr25") / "starter-foods.txt"));
    ASSERT_GE(numbers.size(), 250u);
    const std::vector<std::size_t> chosen = StarterFoods(table, numbers);
    EXPECT_EQ(chosen.size(), numbers.size());
    const ImportPlan plan = PlanImport(IngredientTable{}, table, chosen, ClashRule::Skip);
    EXPECT_EQ(plan.added.size(), numbers.size());
    EXPECT_TRUE(plan.refused.empty());
    for (const auto& [name, missing] : plan.missingFigures) ADD_FAILURE() << name << " lacks " << FigureList(missing);
}

}  // namespace
