/*
 * Converts between household measures with two fixed factor tables, one for volume and one for
 * weight, indexed in the order of kVolumeMeasures and kWeightMeasures. ResolveMeasure picks,
 * through ConvertMeasure, which of an ingredient's two stored amounts a recipe line is figured
 * against. FillMeasureList and PreselectedMeasure build and preselect the analyser's measure list.
 * MeasureOfWord maps a recipe's word for a measure to one of those names and a multiplier.
 */
#include "nutrition/measures.h"

#include <cctype>

#include <cmath>
#include <optional>

#include "store/text.h"

namespace quillamet {

namespace {

// Rows: chosen measure; columns: stored measure. Each factor is the printed decimal
// held as a 32-bit float; the tables are deliberately not symmetric.
constexpr const auto& kVolume = kVolumeMeasures;
constexpr float kVolumeFactors[6][6] = {
    {1.0f, 0.3333f, 0.0208333f, 0.01041666f, 0.005208333f, 5.0f},
    {3.0f, 1.0f, 0.0625f, 0.03125f, 0.015625f, 15.0f},
    {48.0f, 16.0f, 1.0f, 0.5f, 0.25f, 240.0f},
    {96.0f, 32.0f, 2.0f, 1.0f, 0.5f, 480.0f},
    {192.0f, 64.0f, 4.0f, 2.0f, 1.0f, 960.0f},
    {0.2f, 0.0666666f, 0.0041666f, 0.00208333f, static_cast<float>(1.0 / 960.0), 1.0f},
};

constexpr const auto& kWeight = kWeightMeasures;
// Same layout for weights. For example, [0][1] = 28.35 and [1][0] = 0.035, and their product is
// 0.99225, not 1.
constexpr float kWeightFactors[3][3] = {
    {1.0f, 28.35f, 0.0625f},
    {0.035f, 1.0f, 0.0021875f},
    {16.0f, 453.6f, 1.0f},
};

// The test is an exact ==, so callers trim and fold case before calling.
template <std::size_t N>
std::optional<std::size_t> IndexOf(const std::array<std::string_view, N>& names, std::string_view folded) {
    for (std::size_t i = 0; i < N; ++i) {
        if (names[i] == folded) return i;
    }
    return std::nullopt;
}

// NaN and the infinities fail isfinite, and 0 and negative amounts fail the second test.
bool UsableAmount(float amount) { return std::isfinite(amount) && amount > 0.0f; }

}  // namespace

// A volume pair is tried before a weight pair. Any mixed pair, or a name in neither table, falls
// through to 0. For example, volume indexes 1 and 5 give 15.
float ConvertMeasure(std::string_view chosen, std::string_view stored) {
    const std::string from = FoldCase(TrimBlanks(chosen));
    const std::string to = FoldCase(TrimBlanks(stored));
    const auto vf = IndexOf(kVolume, from);
    const auto vt = IndexOf(kVolume, to);
    if (vf && vt) return kVolumeFactors[*vf][*vt];
    const auto wf = IndexOf(kWeight, from);
    const auto wt = IndexOf(kWeight, to);
    if (wf && wt) return kWeightFactors[*wf][*wt];
    return 0.0f;
}

bool ResolvedMeasure::usable() const { return UsableAmount(amount); }

// The first stored measure wins whenever it has a usable amount and a factor. If Quantity1 is 0
// but Quantity2 is usable and convertible, the second is used.
ResolvedMeasure ResolveMeasure(const IngredientRecord& record, std::string_view chosen) {
    const bool first = UsableAmount(record.Quantity1);
    const bool second = UsableAmount(record.Quantity2);
    if (first) {
        const float f = ConvertMeasure(chosen, record.Measure1);
        if (f != 0.0f) return {record.Quantity1, f};
    }
    if (second) {
        const float f = ConvertMeasure(chosen, record.Measure2);
        if (f != 0.0f) return {record.Quantity2, f};
    }
    // No factor: the chosen measure counts as the first stored measure, unit for unit.
    if (first) return {record.Quantity1, 1.0f};
    // Also reached when only the second amount is usable but has no factor. Amount 0 makes
    // usable() false.
    return {0.0f, 0.0f};
}

// A unique ingredient's own measure leads the list. A record with both kinds gives nine standard
// entries, or ten when unique. A MeasureKinds value other than the three tested adds no standard
// entries.
std::vector<std::string> FillMeasureList(const IngredientRecord& record) {
    std::vector<std::string> list;
    if (record.IsUnique == -1) list.push_back(Trimmed(record.Measure1));
    // Millilitres first, then the household measures from the smallest.
    static constexpr std::array<std::string_view, 6> kVolumeList = {kVolume[5], kVolume[0], kVolume[1],
                                                                     kVolume[2], kVolume[3], kVolume[4]};
    static constexpr const auto& kWeightList = kWeight;
    const bool volume = record.MeasureKinds == kVolumeAndWeight || record.MeasureKinds == kVolumeOnly;
    const bool weight = record.MeasureKinds == kVolumeAndWeight || record.MeasureKinds == kWeightOnly;
    if (volume) list.insert(list.end(), std::begin(kVolumeList), std::end(kVolumeList));
    if (weight) list.insert(list.end(), std::begin(kWeightList), std::end(kWeightList));
    return list;
}

// An empty list also yields 0, so the caller must check the list's size before indexing with the
// result.
std::size_t PreselectedMeasure(const IngredientRecord& record, const std::vector<std::string>& list) {
    const std::string first = Trimmed(record.Measure1);
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (EqualIgnoringCase(list[i], first)) return i;
    }
    return 0;
}

// "T" and "t" are tested before lowering, which would merge them. Then one trailing period is
// dropped when something precedes it, so "Tbsp." reads as "tbsp" and gives tbs, while a lone "."
// stays and matches nothing.
std::optional<MeasureWord> MeasureOfWord(std::string_view word) {
    if (word == "T") return MeasureWord{"tbs"};
    if (word == "t") return MeasureWord{"tsp"};
    std::string lower(word);
    // The cast to unsigned char keeps tolower defined for bytes above 127.
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (lower.size() > 1 && lower.back() == '.') lower.pop_back();
    struct Entry {
        std::string_view word;
        std::string_view measure;
        double factor;
    };
    static constexpr Entry kWords[] = {
        {"cup", "cup", 1},           {"cups", "cup", 1},          {"c", "cup", 1},
        {"tablespoon", "tbs", 1},    {"tablespoons", "tbs", 1},   {"tbsp", "tbs", 1},
        {"tbsps", "tbs", 1},         {"tbs", "tbs", 1},           {"tbl", "tbs", 1},
        {"tblsp", "tbs", 1},         {"tb", "tbs", 1},            {"teaspoon", "tsp", 1},
        {"teaspoons", "tsp", 1},     {"tsp", "tsp", 1},           {"tsps", "tsp", 1},
        {"ts", "tsp", 1},            {"ounce", "oz", 1},          {"ounces", "oz", 1},
        {"oz", "oz", 1},             {"pound", "lb", 1},          {"pounds", "lb", 1},
        {"lb", "lb", 1},             {"lbs", "lb", 1},            {"gram", "g", 1},
        {"grams", "g", 1},           {"gramme", "g", 1},          {"grammes", "g", 1},
        {"g", "g", 1},               {"gr", "g", 1},              {"gm", "g", 1},
        {"gms", "g", 1},             {"millilitre", "ml", 1},     {"millilitres", "ml", 1},
        {"milliliter", "ml", 1},     {"milliliters", "ml", 1},    {"ml", "ml", 1},
        {"mls", "ml", 1},            {"pint", "pint", 1},         {"pints", "pint", 1},
        {"pt", "pint", 1},           {"pts", "pint", 1},          {"quart", "quart", 1},
        {"quarts", "quart", 1},      {"qt", "quart", 1},          {"qts", "quart", 1},
        {"kilogram", "g", 1000},     {"kilograms", "g", 1000},    {"kilo", "g", 1000},
        {"kilos", "g", 1000},        {"kg", "g", 1000},           {"kgs", "g", 1000},
        {"litre", "ml", 1000},       {"litres", "ml", 1000},      {"liter", "ml", 1000},
        {"liters", "ml", 1000},      {"l", "ml", 1000},           {"lt", "ml", 1000},
        {"decilitre", "ml", 100},    {"decilitres", "ml", 100},   {"dl", "ml", 100},
        {"centilitre", "ml", 10},    {"centilitres", "ml", 10},   {"cl", "ml", 10},
    };
    for (const Entry& entry : kWords) {
        // The factor scales the quantity into the returned measure. For example, "2 kg" gives "g"
        // with factor 1000, or 2000 g.
        if (lower == entry.word) return MeasureWord{std::string(entry.measure), entry.factor};
    }
    return std::nullopt;
}

}  // namespace quillamet
