// The USDA food tables' readers, and the import of what they read. The input is
// ABBREV.txt, optionally followed by a form feed and FOOD_DES.txt, and by another
// form feed and WEIGHT.txt (the real tables never hold a form feed).
//
// A refusal is Damaged, names its file and leaves the table as it was; a part whose
// last line was refused for its missing line end is read again with one. A table read
// gives every food its number and finite figures (0 where a figure is missing); the
// two optional tables change only descriptions and household weights; a household
// weight always weighs something. Every importable food has a name of its own, the
// same whatever is chosen, ending at a word; every record the import stores is one
// the ingredient wizard accepts, and a weight measure it stores agrees with its grams.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "nutrition/measures.h"
#include "nutrition/numbers.h"
#include "foods/usda_foods.h"
#include "store/recipe_format.h"
#include "store/text.h"

using namespace quillamet;
using namespace quillamet::usda;

namespace {

constexpr char kPartSeparator = '\f';

bool SameFigures(const Food& a, const Food& b) {
    return a.kcal == b.kcal && a.protein == b.protein && a.fat == b.fat && a.satFat == b.satFat &&
           a.carbs == b.carbs && a.fiber == b.fiber && a.sodiumMg == b.sodiumMg &&
           a.cholesterolMg == b.cholesterolMg && a.missing == b.missing;
}

bool SameWeights(const Food& a, const Food& b) {
    if (a.weights.size() != b.weights.size()) return false;
    for (std::size_t i = 0; i < a.weights.size(); ++i) {
        const HouseholdWeight& x = a.weights[i];
        const HouseholdWeight& y = b.weights[i];
        if (x.amount != y.amount || x.description != y.description || x.grams != y.grams) return false;
    }
    return true;
}

bool SameTable(const FoodTable& a, const FoodTable& b) {
    if (a.layout != b.layout || a.hasFullDescriptions != b.hasFullDescriptions ||
        a.hasWeightFile != b.hasWeightFile || a.foods.size() != b.foods.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.foods.size(); ++i) {
        const Food& x = a.foods[i];
        const Food& y = b.foods[i];
        if (x.id != y.id || x.description != y.description || !SameFigures(x, y) || !SameWeights(x, y) ||
            x.unheldCharacters != y.unheldCharacters) {
            return false;
        }
    }
    return true;
}

void RequireRefusal(const StoreResult& result, std::string_view fileName) {
    fuzz::Require(result.kind == ErrorKind::Damaged, "a table that cannot be read is refused as damaged");
    fuzz::Require(result.error.find(fileName) != std::string::npos, "a refusal names its file");
}

// (The whole reason: a field the refusal quotes is shown cut to 20 characters, so it
// cannot pass for it.)
bool RefusedAsCut(const StoreResult& result) {
    return result.error.find("the line has no line end, so the file was cut short") != std::string::npos;
}

using Reader = StoreResult (*)(std::string_view, FoodTable&, std::string_view);

// Reads a part into a copy of the table; a refused part leaves the table as it was,
// and a part refused as cut is read again with its line end.
std::optional<FoodTable> Read(std::string_view bytes, const FoodTable& table, std::string_view fileName,
                              Reader reader) {
    FoodTable next = table;
    StoreResult result = reader(bytes, next, fileName);
    if (!result) {
        RequireRefusal(result, fileName);
        fuzz::Require(SameTable(next, table), "a refused table changes nothing");
        if (!RefusedAsCut(result)) return std::nullopt;
        const std::string completed = std::string(bytes) + "\r\n";
        result = reader(completed, next, fileName);
        fuzz::Require(!RefusedAsCut(result), "a last line with its line end is not cut");
        if (!result) {
            RequireRefusal(result, fileName);
            fuzz::Require(SameTable(next, table), "a refused table changes nothing");
            return std::nullopt;
        }
    }
    return next;
}

void ReadOptional(std::string_view bytes, FoodTable& table, std::string_view fileName, Reader reader, bool weights) {
    std::optional<FoodTable> next = Read(bytes, table, fileName, reader);
    if (!next) return;
    fuzz::Require(weights ? next->hasWeightFile : next->hasFullDescriptions, "a table read is marked as read");
    fuzz::Require(next->foods.size() == table.foods.size(), "an optional table adds or drops no food");
    for (std::size_t i = 0; i < table.foods.size(); ++i) {
        const Food& before = table.foods[i];
        const Food& after = next->foods[i];
        fuzz::Require(after.id == before.id && SameFigures(after, before), "an optional table keeps numbers and figures");
        fuzz::Require(weights ? after.description == before.description : SameWeights(after, before),
                      "each optional table changes only its own part");
    }
    table = *std::move(next);
}

bool OneOf(char c, std::string_view set) { return set.find(c) != std::string_view::npos; }

// A name cut from a text ends where a word ends, unless the first word alone is
// wider than the room.
void CheckCutAtWord(const std::string& name, const std::string& text, std::size_t room) {
    if (text.compare(0, name.size(), name) != 0) {
        // A name that keeps a form named later in the description ("Milk, whole, canned"
        // for "Milk, whole, evaporated, canned") leaves parts out: each word it holds
        // is a word of the description all the same.
        std::size_t from = 0;
        while (from < name.size()) {
            const std::size_t start = name.find_first_not_of(" ,()", from);
            if (start == std::string::npos) break;
            const std::size_t end = std::min(name.find_first_of(" ,()", start), name.size());
            fuzz::Require(text.find(name.substr(start, end - start)) != std::string::npos,
                          "every word of a name is a word of its description or number");
            from = end;
        }
        return;
    }
    const std::size_t boundary = text.find_last_of(" ,", room);
    const bool longFirstWord = boundary == std::string::npos || boundary == 0 ||
                               text.find_first_not_of(" ,(") >= boundary;
    // A name joined from whole parts of the description may begin the text by chance
    // (a later part repeating the start of a longer one): each of its parts is one of
    // the description's.
    const auto joinedFromParts = [&] {
        std::vector<std::string> parts = DescriptionParts(text);
        for (const std::string& part : DescriptionParts(text)) parts.push_back(WithoutBrackets(part));
        for (const std::string& piece : DescriptionParts(name)) {
            if (std::find(parts.begin(), parts.end(), piece) == parts.end()) return false;
        }
        return true;
    };
    fuzz::Require(name.size() == text.size() || OneOf(text[name.size()], " ,(") || longFirstWord || joinedFromParts(),
                  "a name never ends inside a word");
}

void CheckNames(const FoodTable& table, const std::vector<FoodName>& names) {
    fuzz::Require(names.size() == table.foods.size(), "every food has a name");
    std::set<std::string> folded;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i].name;
        fuzz::Require(!name.empty(), "every food is listed by a name");
        if (!names[i].refusal.empty()) continue;
        fuzz::Require(name.size() <= kNameWidth, "an import name fits the name field");
        fuzz::Require(!OneOf(name.front(), " ") && !OneOf(name.back(), " ,("),
                      "an import name has no blank at its ends, nor a trailing comma or open parenthesis");
        fuzz::Require(name.find("  ") == std::string::npos, "an import name holds no run of blanks");
        for (const char c : name) {
            const auto byte = static_cast<unsigned char>(c);
            fuzz::Require(byte >= 0x20 && byte != 0x7F && !IsRecipeMark(byte), "an import name holds no control or mark");
        }
        fuzz::Require(!CheckStorableBytes(name, TextUse::RecipeFile), "an import name can be stored");
        fuzz::Require(folded.insert(FoldCase(name)).second, "no two foods of a table share a name");

        const Food& food = table.foods[i];
        const std::string description = CleanDescription(food.description);
        const std::string number = CleanDescription(food.id);
        const std::string text = ShortenAtWord(description, kNameWidth).empty() ? number : description;
        if (names[i].numbered) {
            std::string shownNumber = number;
            while (!shownNumber.empty() && OneOf(shownNumber.back(), " ,(")) shownNumber.pop_back();
            const std::string suffix = " #" + shownNumber;
            fuzz::Require(name.size() > suffix.size() &&
                              name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0,
                          "a numbered name ends with its food's number");
            CheckCutAtWord(name.substr(0, name.size() - suffix.size()), text, kNameWidth - suffix.size());
        } else {
            CheckCutAtWord(name, text, kNameWidth);
        }
    }
}

// What the ingredient wizard accepts of a figure: a number from 0 whose nearest whole
// number fits 32 bits.
bool WizardFigure(double value) {
    return value >= 0 && Nearest(value) <= static_cast<double>(std::numeric_limits<std::int32_t>::max());
}

void CheckRecord(const IngredientRecord& record, const Food& food) {
    fuzz::Require(!record.TrimmedName().empty() && record.Name.size() <= kNameWidth &&
                      record.Measure1.size() <= kMeasureWidth && record.Measure2.size() <= kMeasureWidth,
                  "an imported record's texts fit their fields");
    fuzz::Require(!record.Measure1.empty(), "an imported record has a first measure");
    fuzz::Require(std::isfinite(record.Quantity1) && record.Quantity1 > 0 && WizardFigure(record.Quantity1),
                  "an imported record's first quantity is one the wizard takes");
    fuzz::Require(record.Measure2.empty() || (std::isfinite(record.Quantity2) && record.Quantity2 > 0 &&
                                              WizardFigure(record.Quantity2)),
                  "an imported record's second quantity is one the wizard takes");
    for (const float value : {record.Calories, record.FatGrams, record.SatFatGrams, record.SodiumMg, record.CarbGrams,
                              record.FiberGrams, record.ProteinGrams}) {
        fuzz::Require(std::isfinite(value) && WizardFigure(value), "an imported figure is neither negative nor huge");
    }
    fuzz::Require(record.CholesterolMg >= 0, "an imported cholesterol is not negative");
    fuzz::Require(std::nearbyint(record.Calories) == record.Calories && std::nearbyint(record.SodiumMg) == record.SodiumMg,
                  "calories and sodium are whole numbers");
    fuzz::Require(record.MeasureKinds == ClassifyMeasures(record.Measure1, record.Measure2),
                  "an imported record's measure kinds match its measures");
    const FigureSet missing = food.missing;
    fuzz::Require((!missing.contains(Figure::SatFat) || record.SatFatGrams == 0) &&
                      (!missing.contains(Figure::Fiber) || record.FiberGrams == 0) &&
                      (!missing.contains(Figure::Cholesterol) || record.CholesterolMg == 0),
                  "a missing figure is stored as 0");
    if (record.Measure1 == "oz" || record.Measure1 == "lb") {
        fuzz::Require(!food.weights.empty(), "a weight measure comes from a household weight");
        // The row the record's measures come from, which need not be the first one.
        const double grams = food.weights[FirstMeasureRow(food)].grams;
        const double stated = static_cast<double>(record.Quantity1) * ConvertMeasure(record.Measure1, "g");
        fuzz::Require(std::fabs(stated - grams) <= kWeightTolerance * grams * 1.0001 + 1e-30,
                      "a weight measure agrees with its grams");
    }
}

void CheckImport(const FoodTable& table) {
    const FoodSearch search(table);
    const std::vector<FoodName>& names = search.foods();
    CheckNames(table, names);
    fuzz::Require(search.names().size() == table.foods.size(), "the search names every food");
    const std::vector<std::size_t> all = search.Find("", MatchRule::Any);
    fuzz::Require(all.size() == table.foods.size() && std::set<std::size_t>(all.begin(), all.end()).size() == all.size(),
                  "a blank search gives every food once");

    std::vector<std::size_t> chosen;
    for (std::size_t i = 0; i < table.foods.size(); ++i) {
        for (const HouseholdWeight& weight : table.foods[i].weights) {
            fuzz::Require(MapMeasure(weight).unit.size() <= kMeasureWidth, "a mapped unit fits the measure field");
        }
        chosen.push_back(i);
    }

    // One stored name the first importable food clashes with, replaced by the import.
    IngredientTable stored;
    for (const FoodName& name : names) {
        if (!name.refusal.empty()) continue;
        IngredientRecord clash;
        clash.Name = name.name;
        stored.records.push_back(clash);
        break;
    }
    const ImportPlan plan = PlanImport(stored, table, chosen, ClashRule::Replace);
    fuzz::Require(plan.added.size() + plan.replaced.size() + plan.skipped.size() + plan.refused.size() ==
                      table.foods.size(),
                  "every chosen food is added, replaces a record, is skipped or is refused");
    fuzz::Require(plan.replaced.size() == stored.records.size() && plan.skipped.empty(),
                  "only the stored name is replaced");
    std::set<std::string> seen;
    std::size_t added = 0;
    std::size_t replaced = 0;
    for (std::size_t i = 0; i < table.foods.size(); ++i) {
        if (!names[i].refusal.empty()) continue;
        const bool isReplaced = replaced < plan.replaced.size() && plan.replaced[replaced].second.Name == names[i].name;
        const IngredientRecord& record = isReplaced ? plan.replaced[replaced++].second : plan.added.at(added++);
        fuzz::Require(record.Name == names[i].name, "a food is stored under its name");
        CheckRecord(record, table.foods[i]);
        fuzz::Require(seen.insert(FoldCase(record.Name)).second, "an import gives each name once");
    }

    // The names do not depend on what else is chosen: every other food alone.
    std::vector<std::size_t> some;
    for (std::size_t i = 1; i < table.foods.size(); i += 2) some.push_back(i);
    const ImportPlan part = PlanImport(IngredientTable{}, table, some, ClashRule::Skip);
    std::size_t next = 0;
    for (const std::size_t i : some) {
        if (!names[i].refusal.empty()) continue;
        fuzz::Require(next < part.added.size() && part.added[next++].Name == names[i].name,
                      "a food's name is the same whatever else is chosen");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> parts;
    std::string_view rest = input;
    for (std::size_t end; parts.size() < 2 && (end = rest.find(kPartSeparator)) != std::string_view::npos;) {
        parts.push_back(rest.substr(0, end));
        rest.remove_prefix(end + 1);
    }
    parts.push_back(rest);

    // What the table held before stays when the file is refused.
    FoodTable before;
    before.foods.emplace_back().id = "before";
    std::optional<FoodTable> read = Read(parts[0], before, "ABBREV.txt", &ReadAbbrev);
    if (!read) return 0;
    FoodTable table = *std::move(read);
    fuzz::Require(!table.hasFullDescriptions && !table.hasWeightFile, "the abbreviated table is read alone");
    for (const Food& food : table.foods) {
        fuzz::Require(!food.id.empty(), "every food has its number");
        const double values[] = {food.kcal,  food.fat,      food.satFat, food.cholesterolMg,
                                 food.sodiumMg, food.carbs, food.fiber,  food.protein};
        for (std::size_t f = 0; f < kFigures.size(); ++f) {
            fuzz::Require(std::isfinite(values[f]), "figures read are finite");
            fuzz::Require(!food.missing.contains(kFigures[f]) || values[f] == 0, "a missing figure reads as 0");
        }
        fuzz::Require(food.weights.size() <= 2, "the abbreviated table gives at most two household weights");
    }

    if (parts.size() > 1) ReadOptional(parts[1], table, "FOOD_DES.txt", &ReadFoodDescriptions, false);
    if (parts.size() > 2) ReadOptional(parts[2], table, "WEIGHT.txt", &ReadWeights, true);
    for (const Food& food : table.foods) {
        for (const HouseholdWeight& weight : food.weights) {
            fuzz::Require(std::isfinite(weight.amount) && std::isfinite(weight.grams) && weight.grams > 0,
                          "a household weight weighs something");
        }
    }
    CheckImport(table);
    return 0;
}
