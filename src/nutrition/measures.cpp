#include "nutrition/measures.h"

#include <cmath>
#include <optional>

#include "store/text.h"

namespace quillamet {

namespace {

// Rows: chosen measure; columns: stored measure. Each factor is the printed decimal
// held as a 32-bit float; the tables are deliberately not symmetric.
constexpr std::array<std::string_view, 6> kVolume = {"tsp", "tbs", "cup", "pint", "quart", "ml"};
constexpr float kVolumeFactors[6][6] = {
    {1.0f, 0.3333f, 0.0208333f, 0.01041666f, 0.005208333f, 5.0f},
    {3.0f, 1.0f, 0.0625f, 0.03125f, 0.015625f, 15.0f},
    {48.0f, 16.0f, 1.0f, 0.5f, 0.25f, 240.0f},
    {96.0f, 32.0f, 2.0f, 1.0f, 0.5f, 480.0f},
    {192.0f, 64.0f, 4.0f, 2.0f, 1.0f, 960.0f},
    {0.2f, 0.0666666f, 0.0041666f, 0.00208333f, static_cast<float>(1.0 / 960.0), 1.0f},
};

constexpr std::array<std::string_view, 3> kWeight = {"oz", "g", "lb"};
constexpr float kWeightFactors[3][3] = {
    {1.0f, 28.35f, 0.0625f},
    {0.035f, 1.0f, 0.0021875f},
    {16.0f, 453.6f, 1.0f},
};

template <std::size_t N>
std::optional<std::size_t> IndexOf(const std::array<std::string_view, N>& names, std::string_view folded) {
    for (std::size_t i = 0; i < N; ++i) {
        if (names[i] == folded) return i;
    }
    return std::nullopt;
}

bool UsableAmount(float amount) { return std::isfinite(amount) && amount > 0.0f; }

}  // namespace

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
    return {0.0f, 0.0f};
}

std::vector<std::string> FillMeasureList(const IngredientRecord& record) {
    std::vector<std::string> list;
    if (record.IsUnique == -1) list.push_back(Trimmed(record.Measure1));
    static constexpr std::string_view kVolumeList[] = {"ml", "tsp", "tbs", "cup", "pint", "quart"};
    static constexpr std::string_view kWeightList[] = {"oz", "g", "lb"};
    const bool volume = record.MeasureKinds == kVolumeAndWeight || record.MeasureKinds == kVolumeOnly;
    const bool weight = record.MeasureKinds == kVolumeAndWeight || record.MeasureKinds == kWeightOnly;
    if (volume) list.insert(list.end(), std::begin(kVolumeList), std::end(kVolumeList));
    if (weight) list.insert(list.end(), std::begin(kWeightList), std::end(kWeightList));
    return list;
}

std::size_t PreselectedMeasure(const IngredientRecord& record, const std::vector<std::string>& list) {
    const std::string first = Trimmed(record.Measure1);
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (EqualIgnoringCase(list[i], first)) return i;
    }
    return 0;
}

}  // namespace quillamet
