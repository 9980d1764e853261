#include "text/line_planner.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <cctype>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <sstream>

#include "nutrition/measures.h"
#include "recipe/recipe_lines.h"
#include "store/recipe_format.h"
#include "store/text.h"
#include "text/recipe_parts.h"

namespace quillamet {

namespace {

// Where a weight row's unit word starts: past a capitalized food name some rows
// begin with before a size ("Potato large (3" to 4-1/4" dia)").
std::size_t RowWordStart(std::string_view description) {
    const std::size_t blank = description.find(' ');
    if (description.empty() || std::isupper(static_cast<unsigned char>(description[0])) == 0 ||
        blank == std::string_view::npos || description.substr(0, blank).find_first_of(",(") != std::string_view::npos) {
        return 0;
    }
    const std::string_view next = description.substr(blank + 1);
    for (const std::string_view size : {"large", "medium", "small", "extra", "jumbo", "serving"}) {
        if (next.substr(0, size.size()) == size &&
            (next.size() == size.size() || std::isalpha(static_cast<unsigned char>(next[size.size()])) == 0)) {
            return blank + 1;
        }
    }
    return 0;
}

// A weight row's unit word, folded ("medium (2-1/2" dia)" → "medium").
std::string RowWord(const usda::HouseholdWeight& row) {
    const std::string_view trimmed = TrimBlanks(row.description);
    const std::string folded = FoldCase(trimmed.substr(RowWordStart(trimmed)));
    return folded.substr(0, folded.find_first_of(" ,("));
}

// The words of a row after its unit ("cup, sliced" → "sliced").
std::vector<std::string> RowQualifiers(const usda::HouseholdWeight& row) {
    std::vector<std::string> words;
    std::string word;
    const std::string_view trimmed = TrimBlanks(row.description);
    const std::string folded = FoldCase(trimmed.substr(RowWordStart(trimmed)));
    for (std::size_t i = RowWord(row).size(); i <= folded.size(); ++i) {
        const char c = i < folded.size() ? folded[i] : ' ';
        if (std::isalpha(static_cast<unsigned char>(c)) != 0) {
            word += c;
        } else if (!word.empty()) {
            words.push_back(std::move(word));
            word.clear();
        }
    }
    return words;
}

bool SameUnitWord(std::string_view row, std::string unit) {
    if (row == unit) return true;
    // "cloves", "slices", "sticks", "leaves" for the rows' "clove", "slice", "stick", "leaf"
    if (unit.size() > 3 && unit.back() == 's') {
        unit.pop_back();
        if (row == unit) return true;
        if (unit.size() > 2 && unit.compare(unit.size() - 2, 2, "ve") == 0 && row == unit.substr(0, unit.size() - 2) + "f") {
            return true;
        }
        if (unit.back() == 'e' && row == unit.substr(0, unit.size() - 1)) return true;  // "tomatoes"
    }
    return false;
}

struct Weighed {
    double grams = 0;
    const usda::HouseholdWeight* row = nullptr;
};

// The grams of a line's amount by the food's weight rows: the rows of the line's unit
// (a volume measure, a counted unit, or for a bare count the medium one, else the
// first counted unit); among several, the one whose words the line says, else the
// plain one, else the first. `qualifiedOnly`: only a row whose words the line says.
std::optional<Weighed> WeighByRows(const ReadIngredientLine& line, double quantity,
                                   const std::vector<usda::HouseholdWeight>& rows, bool qualifiedOnly) {
    const std::string said = " " + FoldCase(Utf8ToCp1252(line.name + " " + line.comment).value_or(line.name)) + " ";
    const auto says = [&](const usda::HouseholdWeight& row) {
        const std::vector<std::string> words = RowQualifiers(row);
        return !words.empty() && std::all_of(words.begin(), words.end(), [&](const std::string& w) {
                   return said.find(" " + w + " ") != std::string::npos || said.find(" " + w + ",") != std::string::npos;
               });
    };
    struct Candidate {
        const usda::HouseholdWeight* row;
        double perUnit;  // grams of one of the line's units
    };
    std::vector<Candidate> candidates;
    for (const usda::HouseholdWeight& row : rows) {
        if (!(row.grams > 0) || !(row.amount > 0)) continue;
        const usda::MappedMeasure mapped = usda::MapMeasure(row);
        if (!line.measure.empty()) {
            if (mapped.own || !IsVolumeUnit(mapped.unit) || !IsVolumeUnit(line.measure)) continue;
            const double factor = ConvertMeasure(line.measure, mapped.unit);
            if (factor > 0) candidates.push_back({&row, row.grams / mapped.amount * factor});
        } else if (!line.ownUnit.empty()) {
            if (SameUnitWord(RowWord(row), Lower(line.ownUnit))) candidates.push_back({&row, row.grams / row.amount});
        } else if (mapped.own) {
            candidates.push_back({&row, row.grams / row.amount});
        }
    }
    if (candidates.empty()) return std::nullopt;
    // Rows of the line's own measure before those reached through the volume tables
    // ("1 cup unpacked" by the cup row, not by the teaspoon's).
    std::stable_partition(candidates.begin(), candidates.end(), [&](const Candidate& c) {
        return line.measure.empty() || usda::MapMeasure(*c.row).unit == line.measure;
    });
    const Candidate* chosen = nullptr;
    for (const Candidate& c : candidates) {
        if (says(*c.row)) {
            chosen = &c;
            break;
        }
    }
    if (chosen == nullptr && qualifiedOnly) return std::nullopt;
    if (chosen == nullptr && line.measure.empty() && line.ownUnit.empty()) {
        for (const Candidate& c : candidates) {
            if (RowWord(*c.row) == "medium") {
                chosen = &c;
                break;
            }
        }
    }
    if (chosen == nullptr) {
        for (const Candidate& c : candidates) {
            if (RowQualifiers(*c.row).empty()) {
                chosen = &c;
                break;
            }
        }
    }
    if (chosen == nullptr) {
        // Only qualified rows ("slice, large", "slice, medium"): the medium one.
        for (const Candidate& c : candidates) {
            const std::vector<std::string> words = RowQualifiers(*c.row);
            if (std::find(words.begin(), words.end(), "medium") != words.end()) {
                chosen = &c;
                break;
            }
        }
    }
    if (chosen == nullptr) chosen = &candidates.front();
    return Weighed{chosen->perUnit * quantity, chosen->row};
}

// The rows of a food as the cook is told them: "1 medium, 1 cup, chopped".
std::string RowList(const std::vector<usda::HouseholdWeight>& rows) {
    std::string list;
    for (std::size_t i = 0; i < rows.size() && i < 6; ++i) {
        std::ostringstream amount;
        amount << rows[i].amount;
        list += (list.empty() ? "" : "; ") + amount.str() + " " + Cp1252ToUtf8(rows[i].description);
    }
    return list;
}

// Grams as a measure the ingredient offers (as the list spells it): g, else oz or lb
// where the grams pass what the quantity entry holds, at the nearest storable step.
std::optional<StoredAmount> InOfferedWeight(double grams, const std::vector<std::string>& offered) {
    for (const std::string_view unit : {"g", "oz", "lb"}) {
        const auto spelled = std::find_if(offered.begin(), offered.end(),
                                          [&](const std::string& o) { return EqualIgnoringCase(o, unit); });
        if (spelled == offered.end()) continue;
        const double amount = grams * ConvertMeasure("g", unit);
        if (amount > kLargestStoredQuantity) continue;
        const auto step = NearestStoredStep(amount);
        if (!step) return std::nullopt;
        return StoredAmount{*step, *spelled};
    }
    return std::nullopt;
}

std::string AmountText(double quantity) {
    std::ostringstream text;
    text << quantity;
    return text.str();
}

}  // namespace

LinePlan PlanLine(const ReadIngredientLine& line, const std::optional<std::string>& ingredient,
                  const IngredientTable& table, const IngredientWeights& weights) {
    LinePlan plan;
    // Nothing of the line as written goes into the recipe file, only the stored
    // ingredient's name, one of its measures and the quantity: a "¼" or a "☃" in the
    // text keeps no line from being ready; the stored parts are checked below.
    if (!line.quantity) {
        plan.state = LineState::QuantityNeeded;
        plan.problem = "no quantity";
    } else if (*line.quantity > kLargestStoredQuantity) {
        plan.state = LineState::QuantityTooLarge;
        plan.problem = "more than 1000 7/8";
    } else {
        plan.step = NearestStoredStep(*line.quantity);
        if (!plan.step) {
            plan.state = LineState::QuantityNeeded;
            plan.problem = "the quantity is 0";
        }
    }
    std::optional<IngredientRecord> record;
    if (ingredient) record = FindIngredient(table, *ingredient, /*ignoreCase=*/true);
    if (record) plan.ingredient = Trimmed(record->Name);
    if (plan.problem.empty() && !record) {
        plan.state = LineState::ChooseIngredient;
        plan.problem = "no stored ingredient chosen";
        return plan;
    }
    if (!record) return plan;
    if (const auto problem = CheckLineParts(plan.ingredient, {})) {
        plan.state = LineState::NotReady;
        plan.problem = "the ingredient's " + std::string(problem->part) + " holds a character the recipe file uses as a mark";
        return plan;
    }
    // The measure: one the ingredient offers, never converted by guess.
    const std::vector<std::string> offered = FillMeasureList(*record);
    auto offers = [&](std::string_view measure) -> std::optional<std::string> {
        for (const std::string& m : offered) {
            if (EqualIgnoringCase(m, measure)) return m;
        }
        return std::nullopt;
    };
    std::optional<std::string> measure;
    const std::vector<HouseholdWeight> known = weights ? weights(*record) : std::vector<HouseholdWeight>();
    const std::vector<HouseholdWeight>* rows = known.empty() ? nullptr : &known;
    // Through the food's weights: a unit it does not store, or a row the line names.
    const auto weigh = [&](bool qualifiedOnly) {
        if (rows == nullptr || !line.quantity || !plan.step) return false;
        const auto weighed = WeighByRows(line, *line.quantity, *rows, qualifiedOnly);
        if (!weighed) return false;
        const auto amount = InOfferedWeight(weighed->grams, offered);
        if (!amount) return false;
        plan.step = amount->step;
        measure = amount->measure;
        plan.grams = weighed->grams;
        const std::string unit = !line.measure.empty() ? line.measure : !line.ownUnit.empty() ? line.ownUnit
                                                                                               : RowWord(*weighed->row);
        plan.converted = AmountText(*line.quantity) + " " + Cp1252ToUtf8(unit) + " \u2192 " +
                         AmountText(std::round(weighed->grams * 10) / 10) + " g";
        return true;
    };
    if (!line.measure.empty() && IsVolumeUnit(line.measure) && weigh(/*qualifiedOnly=*/true)) {
        // "1 cup sliced onion": the sliced cup's grams, though the ingredient stores cups.
    } else if (!line.measure.empty()) {
        measure = offers(line.measure);
    } else if (record->IsUnique == -1) {
        // Its own unit ("egg", "clove"): the line's own word, singular or plural, or none.
        const std::string own = Trimmed(record->Measure1);
        const std::string unit = Utf8ToCp1252(line.ownUnit).value_or(std::string());
        const bool same = unit.empty() || EqualIgnoringCase(unit, own) || EqualIgnoringCase(unit, own + "s") ||
                          EqualIgnoringCase(unit, own + "es") ||
                          (unit.size() > 1 && EqualIgnoringCase(unit.substr(0, unit.size() - 1), own));
        // A bare count ("1 banana", "2 onions") is the medium one, as recipes mean it,
        // where the food has a medium row and is not counted large first (eggs).
        const bool medium = unit.empty() && rows != nullptr && !EqualIgnoringCase(own, "medium") &&
                            std::any_of(rows->begin(), rows->end(),
                                        [](const usda::HouseholdWeight& r) { return RowWord(r) == "medium"; }) &&
                            !(EqualIgnoringCase(own, "large") && RowWord(rows->front()) == "large");
        if (same && !medium) measure = own;
    }
    if (!measure) weigh(/*qualifiedOnly=*/false);
    if (!measure) {
        if (plan.problem.empty()) {
            plan.state = LineState::MeasureNotPossible;
            const std::string wanted = line.measure.empty() ? line.ownUnit : line.measure;
            plan.problem = wanted.empty() ? "no measure" : "\"" + wanted + "\" is not a measure of this ingredient";
            if (rows != nullptr && !rows->empty()) plan.problem += " (its weights: " + RowList(*rows) + ")";
        }
        return plan;
    }
    if (plan.problem.empty() && CheckLineParts({}, *measure)) {
        plan.state = LineState::NotReady;
        plan.problem = "the ingredient's unit holds a character the recipe file uses as a mark";
        return plan;
    }
    plan.measure = *measure;
    if (plan.problem.empty()) plan.state = LineState::Ready;
    return plan;
}

IngredientLineTexts LineTexts(const LinePlan& plan) {
    if (plan.state != LineState::Ready || !plan.step) return {};
    return LineTextsOf(plan.ingredient, plan.step->text, plan.step->fractions, plan.measure);
}

std::string MatchHints(const ReadIngredientLine& line) {
    std::string hints = line.comment;
    for (const std::string_view tin : {"can", "cans", "cn", "tin", "tins"}) {
        if (line.package == tin) hints += " canned";
    }
    return hints;
}

LinePlan PlanLine(const ReadIngredientLine& line, const IngredientMatch& match, const IngredientTable& table,
                  const IngredientWeights& weights) {
    LinePlan plan = PlanLine(line, match.best, table, weights);
    if (plan.state == LineState::Ready && !match.decided) {
        plan.state = LineState::CheckFood;
        plan.problem = "more than one stored food may be meant";
        plan.candidates = match.candidates;
    }
    return plan;
}

std::vector<OwnUnit> OwnUnits(const IngredientRecord& record, const std::vector<HouseholdWeight>& weights) {
    std::vector<OwnUnit> units;
    std::vector<std::string> words;  // of the units offered, to leave out the plural of one
    const std::vector<std::string> offered = FillMeasureList(record);
    for (const HouseholdWeight& row : weights) {
        if (!usda::MapMeasure(row).own || !(row.amount > 0) || !(row.grams > 0)) continue;  // offered already
        const std::string word = RowWord(row);
        const double grams = row.grams / row.amount;
        const bool stored = std::any_of(offered.begin(), offered.end(), [&](const std::string& o) {
            return SameUnitWord(word, FoldCase(Trimmed(o))) || SameUnitWord(FoldCase(Trimmed(o)), word);
        });
        const bool twin = std::any_of(units.begin(), units.end(), [&](const OwnUnit& u) {
            return (SameUnitWord(u.unit, word) || SameUnitWord(word, u.unit)) && std::abs(u.grams - grams) < 0.05;
        });
        if (word.empty() || stored || twin || !InOfferedWeight(grams, offered)) continue;
        // The row as the table words it, without its bracketed size: "slice, large".
        const std::string_view described = TrimBlanks(row.description);
        const std::string shown(TrimBlanks(described.substr(0, described.find(" ("))));
        units.push_back({word, grams, shown + " (" + AmountText(std::round(grams * 10) / 10) + " g)"});
    }
    return units;
}

std::optional<StoredAmount> InStoredWeight(const IngredientRecord& record, double grams) {
    return InOfferedWeight(grams, FillMeasureList(record));
}

IngredientEntries KnownEntries(SideStore* side, const BundledFoods* bundled) {
    return [side, bundled](const IngredientRecord& record) -> std::optional<SideEntry> {
        if (side != nullptr) {
            if (auto entry = side->Find(record)) {
                if (bundled != nullptr) bundled->AddFiguresTo(*entry, record);
                return entry;
            }
        }
        if (bundled != nullptr) return bundled->EntryOf(record);
        return std::nullopt;
    };
}

IngredientWeights KnownWeights(SideStore* side, const BundledFoods* bundled) {
    if (side == nullptr && bundled == nullptr) return {};
    return [entries = KnownEntries(side, bundled)](const IngredientRecord& record) {
        auto entry = entries(record);
        return entry ? std::move(entry->weights) : std::vector<HouseholdWeight>();
    };
}

LinePlan PlanLine(const ReadIngredientLine& line, const LineFood& food, const IngredientTable& table,
                  const IngredientWeights& weights) {
    LinePlan plan = PlanLine(line, food.match, table, weights);
    if (plan.state == LineState::ChooseIngredient && food.bundled) {
        plan.problem = TakeFoodProblem(food.bundledName);
        plan.candidates = food.match.candidates;
    }
    return plan;
}

std::vector<LinePlan> PlanLines(const TextRecipe& recipe, const FoodFinder& finder, const IngredientTable& table,
                                const IngredientWeights& weights) {
    const IngredientWeights given = weights ? weights : KnownWeights(nullptr, finder.bundled());
    // Each ingredient's weights asked for once, however many lines name it.
    std::map<std::pair<std::string, std::uint64_t>, std::vector<HouseholdWeight>> asked;
    IngredientWeights known;
    if (given) {
        known = [&given, &asked](const IngredientRecord& record) {
            const auto key = std::make_pair(record.Name, RecordFingerprint(record));
            auto found = asked.find(key);
            if (found == asked.end()) found = asked.emplace(key, given(record)).first;
            return found->second;
        };
    }
    std::vector<LinePlan> plans(recipe.lines.size());
    // A line written the same way again is planned the same way: planned once. The
    // keys are the recipe's own texts, not copies of them.
    std::unordered_map<std::string_view, std::size_t> planned;
    // A food is found from the line's name and hints alone: lines naming it alike
    // ("2 cups flour", "1 cup flour, sifted") find it once. A thousand kept at most.
    constexpr std::size_t kMostFoodsKept = 1024;
    std::unordered_map<std::string, LineFood> foods;
    for (std::size_t i = 0; i < recipe.lines.size(); ++i) {
        const TextRecipeLine& line = recipe.lines[i];
        if (line.heading) {
            plans[i] = PlanHeading(line.text);
            continue;
        }
        const auto [earlier, first] = planned.emplace(line.text, i);
        if (first) {
            const ReadIngredientLine read = line.read();
            std::string key = read.name + '\n' + MatchHints(read);
            auto food = foods.find(key);
            if (food == foods.end()) {
                LineFood found = finder.Find(read);
                if (foods.size() >= kMostFoodsKept) {
                    plans[i] = PlanLine(read, found, table, known);
                    continue;
                }
                food = foods.emplace(std::move(key), std::move(found)).first;
            }
            plans[i] = PlanLine(read, food->second, table, known);
        } else {
            plans[i] = plans[earlier->second];
        }
    }
    return plans;
}

LinePlan PlanHeading(std::string_view utf8) {
    LinePlan plan;
    const std::optional<std::u32string> text = DecodeUtf8(utf8);
    const std::optional<TextProblem> problem = text ? CheckStorable(*text, TextUse::RecipeFile) : std::nullopt;
    if (text && !problem && StoredHeading(utf8)) {
        plan.state = LineState::Ready;
        return plan;
    }
    // Told as a line that is not ready: the cook changes the heading or skips it.
    plan.state = LineState::NotReady;
    std::string character;
    if (problem) AppendUtf8(character, problem->character);
    plan.problem = character.empty() ? "the recipe file cannot hold this heading; change it or skip it"
                                     : "the recipe file cannot hold \"" + character +
                                           "\" in a heading; change it or skip it";
    return plan;
}

TakenRecipe TakenAsRead(const TextRecipe& recipe, const std::vector<LinePlan>& plans) {
    TakenRecipe taken;
    taken.name = StoredTitle(recipe.title).value_or(std::string());
    taken.servingsPosition = ServingsPositionFor(recipe);
    taken.directions = StoredDirectionsText(recipe.directions).value_or(std::string());
    taken.lines = TakenLines(recipe, plans);
    return taken;
}

std::vector<TakenRecipe::Line> TakenLines(const TextRecipe& recipe, const std::vector<LinePlan>& plans) {
    std::vector<TakenRecipe::Line> taken;
    for (std::size_t i = 0; i < recipe.lines.size() && i < plans.size(); ++i) {
        const TextRecipeLine& line = recipe.lines[i];
        if (line.heading) {
            // A heading the cook skipped, or one the file cannot hold, is left out.
            if (plans[i].state != LineState::Ready) continue;
            if (auto heading = StoredHeading(line.text)) taken.push_back({true, std::move(*heading), {}});
        } else if (plans[i].state == LineState::Ready) {
            taken.push_back({false, {}, plans[i]});
        }
    }
    return taken;
}

}  // namespace quillamet
