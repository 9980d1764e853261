// The ingredient file's reader: any bytes, read as the loader reads them. Every
// whole record encodes back to its bytes, and the browser's label of every record is
// finite, with no non-number in any text. (A single record's label shows what the
// record holds, a hand-edited negative value included; recipe totals, which are
// clamped, are checked for signs by the recipe harness.)
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "nutrition/facts.h"
#include "store/ingredients.h"

using namespace quillamet;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (std::size_t at = 0; at + kIngredientRecordSize <= bytes.size(); at += kIngredientRecordSize) {
        const std::string_view stored = bytes.substr(at, kIngredientRecordSize);
        const IngredientRecord record = DecodeIngredientRecord(stored);
        fuzz::Require(EncodeIngredientRecord(record) == stored, "a record encodes back to its bytes");
        const NutrientTotals totals = IngredientFacts(record);
        for (const float grams : {totals.fat, totals.saturatedFat, totals.carbohydrate, totals.fiber, totals.protein}) {
            fuzz::Require(std::isfinite(grams), "gram totals are finite");
        }
        const PanelTexts panel = IngredientPanel(record);
        for (const auto& [name, member] : FactsTexts::Fields()) {
            fuzz::Require(fuzz::HasNoNonNumber(panel.values.*member), "label texts hold numbers");
        }
        // (The serving lines carry the record's own unit, which may spell anything.)
        fuzz::Require(fuzz::HasNoNonNumber(panel.additional.fat) &&
                          fuzz::HasNoNonNumber(panel.additional.carbohydrate) &&
                          fuzz::HasNoNonNumber(panel.additional.protein),
                      "additional lines hold numbers");
    }
    return 0;
}
