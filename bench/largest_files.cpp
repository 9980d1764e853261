/*
 * Builds the synthetic data the benchmarks run on, all derived from indexes or a fixed seed so
 * every run gets the same bytes. IngredientName names both the table records and the recipe lines
 * (through LineFor), so each stored line refers to a record the table holds. WriteLargestFiles
 * saves the table first and then the recipe file; AddLongRecipe and WriteSideStore need a folder
 * that already has "Ing.dat" (AddLongRecipe also "Recipe.Dat"). FullSizeAbbrev stands apart and
 * only returns text.
 */
#include "largest_files.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "store/recipe_format.h"
#include "store/recipes.h"
#include "store/side_store.h"
#include "store/text.h"

namespace quillamet::bench {

namespace {

// Sixteen words, so a name's two words repeat every 256 indexes; the trailing number keeps every
// name distinct.
constexpr const char* kWords[] = {"Apple", "Barley", "Carrot", "Dill", "Egg", "Fennel", "Garlic", "Honey",
                                  "Kale", "Lentil", "Mango", "Nutmeg", "Oat", "Pepper", "Quince", "Rice"};
// The empty first entry is never picked: LineFor indexes from 1 to 9.
constexpr const char* kFractions[] = {"", "1/8", "1/4", "1/3", "3/8", "1/2", "5/8", "2/3", "3/4", "7/8"};

// Whole part 1 to 4, plus a fraction on odd k; e.g. k=3 gives "4" and kFractions[4], so "4 3/8".
// The measure depends only on the ingredient's index mod 3.
std::string LineFor(int ingredient, int k) {
    const bool byWeight = ingredient % 3 == 1;
    const char* measure = byWeight ? "oz" : (ingredient % 3 == 2 ? "slice" : "tbs");
    std::string quantity = std::to_string(1 + k % 4);
    if (k % 2 == 1) quantity += std::string(" ") + kFractions[1 + k % 9];
    return IngredientLine(IngredientName(ingredient), true, quantity, measure);
}

}  // namespace

// e.g. i=17 gives "Barley Barley no. 17", since 17%16 and 17/16 are both 1.
std::string IngredientName(int i) {
    return std::string(kWords[i % 16]) + " " + kWords[(i / 16) % 16] + " no. " + std::to_string(i);
}

// The trailing number keeps recipe names distinct although the word repeats every 16.
std::string RecipeName(int i) { return "Recipe " + std::string(kWords[(i * 7) % 16]) + " " + std::to_string(i); }

IngredientTable LargestIngredientTable(int count) {
    IngredientTable table;
    table.records.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        IngredientRecord r;
        r.Name = IngredientName(i);
        // The three record shapes cycle with the index; only the slice shape is marked with
        // IsUnique -1.
        switch (i % 3) {
            case 0:  // volume with a weight
                r.Quantity1 = 1.0f;
                r.Measure1 = "cup";
                r.Quantity2 = 120.0f + static_cast<float>(i % 50);
                r.Measure2 = "g";
                r.IsUnique = 0;
                break;
            case 1:  // weight only
                r.Quantity1 = 100.0f;
                r.Measure1 = "g";
                r.IsUnique = 0;
                break;
            default:  // own unit with a weight
                r.Quantity1 = 3.0f;
                r.Measure1 = "slice";
                r.Quantity2 = 28.0f;
                r.Measure2 = "g";
                r.IsUnique = -1;
                break;
        }
        // Each value cycles with the index within a fixed range, e.g. calories 50 to 449 and fat
        // 0.0 to 19.9 g, with saturated fat a third of fat.
        r.Calories = static_cast<float>(50 + i % 400);
        r.FatGrams = static_cast<float>(i % 200) / 10.0f;
        r.SatFatGrams = r.FatGrams / 3.0f;
        r.CholesterolMg = i % 120;
        r.SodiumMg = static_cast<float>(i % 900);
        r.CarbGrams = static_cast<float>(i % 500) / 10.0f;
        r.FiberGrams = static_cast<float>(i % 60) / 10.0f;
        r.ProteinGrams = static_cast<float>(i % 300) / 10.0f;
        r.MeasureKinds = ClassifyMeasures(r.Measure1, r.Measure2);
        table.records.push_back(std::move(r));
    }
    return table;
}

std::string RecipeTextOfLines(int lines, int seed, int ingredients) {
    std::vector<std::string> stored;
    stored.reserve(static_cast<std::size_t>(lines));
    for (int k = 0; k < lines; ++k) {
        // From k=8, every eighth k stores a spacer and a subheading instead of an ingredient, so
        // 20 lines store 22 entries.
        if (k > 0 && k % 8 == 0) {
            stored.push_back(SpacerLine());
            stored.push_back(SubHeadingLine("Part " + std::to_string(k / 8)));
            continue;
        }
        // Spreads lines over the table; seed 0, k 1 picks ingredient 977.
        stored.push_back(LineFor((seed * 31 + k * 977) % ingredients, k));
    }
    const std::string recipe = BuildRecipe("x", "4", stored, "Mix everything.\r\nBake for 20 minutes.");
    // Drops the placeholder name "x", keeping the text from the end-of-name mark, so the caller
    // prepends its own mark and name.
    return recipe.substr(recipe.find(mark::NameEnd));
}

void WriteLargestFiles(const std::filesystem::path& folder, int linesPerRecipe, int count) {
    std::filesystem::create_directories(folder);
    IngredientTable table = LargestIngredientTable(count);
    if (!SaveIngredients(table, folder)) throw std::runtime_error("could not write Ing.dat");
    RecipeStore store;
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += mark::Recipe;
        text += RecipeName(i);
        text += RecipeTextOfLines(linesPerRecipe, i, count);
    }
    store.RecipeText = std::move(text);
    if (!SaveRecipes(store, folder)) throw std::runtime_error("could not write Recipe.Dat");
}

// A fixed starting seed makes every call return the same text.
std::string FullSizeAbbrev(int foods) {
    static constexpr const char* kFoods[] = {"CHEESE", "BEEF", "CHICKEN", "BREAD", "BEANS", "SOUP", "CEREALS",
                                             "PORK", "FISH", "APPLES", "RICE", "MILK", "BABYFOOD", "CANDIES"};
    static constexpr const char* kWords[] = {"RAW", "CKD", "BRLD", "CND", "FRZ", "LN & FAT", "W/ SALT", "DRND",
                                             "WHL", "LOFAT", "RTE", "UNENR", "SWTND", "CHOPD", "CHOIC", "SEL"};
    static constexpr const char* kMeasures[] = {"cup", "tbsp", "slice", "oz", "serving", "fl oz", "large",
                                                "cup, chopped", "package (10 oz)", "tsp"};
    std::string out;
    out.reserve(static_cast<std::size_t>(foods) * 260);
    unsigned seed = 12345;
    // A linear congruential step; the comma yields bits 8 to 23 of the new seed, 0 to 65535.
    const auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 8) & 0xFFFF; };
    char number[32];
    for (int f = 0; f < foods; ++f) {
        // Food numbers run from 01001, five digits between tildes.
        std::snprintf(number, sizeof number, "~%05d~", 1001 + f);
        out += number;
        out += "^~";
        out += kFoods[next() % std::size(kFoods)];
        // Each description has two to six words after the food.
        const unsigned words = 2 + next() % 5;
        for (unsigned w = 0; w < words; ++w) {
            out += ',';
            out += kWords[next() % std::size(kWords)];
        }
        out += '~';
        // Columns 2 to 52 follow the number and the description, 53 in all; 49 and 51 hold the
        // weight descriptions, one in five of them empty.
        for (int c = 2; c < 53; ++c) {
            out += '^';
            if (c == 49 || c == 51) {
                if (next() % 5 == 0) {
                    out += "~~";
                } else {
                    out += "~1 ";
                    out += kMeasures[next() % std::size(kMeasures)];
                    out += '~';
                }
            } else {
                std::snprintf(number, sizeof number, "%u.%03u", next() % 400, next() % 1000);
                out += number;
            }
        }
        out += "\r\n";
    }
    return out;
}

// False when either file cannot be loaded or indexed, or when the table is empty.
bool AddLongRecipe(const std::filesystem::path& folder, int count, const std::filesystem::path& textFile) {
    IngredientTable table;
    RecipeStore recipes;
    if (!LoadIngredients(table, folder, OpenMode::ReadOnly) || !LoadRecipes(recipes, folder) ||
        !BuildRecipeIndex(recipes) || table.records.empty()) {
        return false;
    }
    std::vector<std::string> lines;
    std::string text = std::string(kLongRecipeName) + "\nServes 4\n\n";
    for (int i = 0; i < count; ++i) {
        // Takes every 97th record, wrapping around the table; quantities run 1 to 5.
        const IngredientRecord& record = table.records[static_cast<std::size_t>(i) * 97 % table.records.size()];
        const std::string name = Trimmed(record.Name);
        const std::string measure = Trimmed(record.Measure1);
        const int quantity = 1 + i % 5;
        lines.push_back(IngredientLine(name, true, std::to_string(quantity), measure));
        // The text carries the name converted to UTF-8, while the stored line keeps the record's
        // own bytes.
        text += std::to_string(quantity) + ' ' + measure + ' ' + Cp1252ToUtf8(name) + '\n';
    }
    text += "\nMix everything.\n";
    // Written before the recipe is appended, so the text file exists even when appending fails.
    if (!textFile.empty()) std::ofstream(textFile, std::ios::binary) << text;
    return AppendRecipe(recipes, kLongRecipeName, "4", lines, "Mix everything.", folder).ok();
}

void WriteSideStore(const std::filesystem::path& folder, int weightsEach) {
    static const char* const kUnits[] = {"cup", "cup, chopped", "tbsp", "medium (2-1/2\" dia)", "large", "small",
                                         "slice", "clove", "stick", "piece"};
    IngredientTable table;
    if (!LoadIngredients(table, folder, OpenMode::ReadOnly).ok()) throw std::runtime_error("no Ing.dat to weigh");
    SideStore side;
    side.Open(folder);
    if (!side.isOpen()) throw std::runtime_error("the side store could not be opened");
    SideStore::Change change;
    for (std::size_t i = 0; i < table.records.size(); ++i) {
        // Each record gets its own source number from 10000 and weightsEach weights cycling
        // through ten units, 1 to 3 units of 10 to 209 grams.
        SideEntry entry{{"USDA SR22-28", std::to_string(10000 + i)}, {}};
        for (int w = 0; w < weightsEach; ++w) {
            entry.weights.push_back({1.0 + w % 3, kUnits[w % 10], 10.0 + static_cast<double>((i + w) % 200)});
        }
        // All records go into one change, written by a single Apply.
        change.put.emplace_back(table.records[i], std::move(entry));
    }
    if (!side.Apply(change).ok()) throw std::runtime_error("the side store could not be written");
}

}  // namespace quillamet::bench
