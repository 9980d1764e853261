// The number and quantity readers: any text. Readings are finite; a number read back
// from a label text is written again without a non-number; the wizard's check never
// calls a non-number valid.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "nutrition/ingredient_wizard.h"
#include "nutrition/numbers.h"
#include "store/recipe_format.h"

using namespace quillamet;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const float quantity = ReadQuantity(text);
    fuzz::Require(std::isfinite(quantity), "a quantity reads as a finite number");
    if (const auto number = ReadNumber(text)) {
        fuzz::Require(std::isfinite(*number), "a label number reads as a finite number");
        fuzz::Require(fuzz::HasNoNonNumber(NumberText(ToFiniteFloat(*number))), "a number writes back as a number");
        fuzz::Require(fuzz::HasNoNonNumber(OneDecimalText(*number)), "one decimal writes back as a number");
    }
    const NumberCheck check = CheckNumber(text);
    if (check.valid()) {
        fuzz::Require(std::isfinite(check.value) && check.value >= 0.0, "a valid box holds a finite number of 0 or more");
    }
    return 0;
}
