// The ingredient file's reader: any bytes, decoded record by record and loaded from a
// data folder as the program loads "Ing.dat". Every whole record encodes back to its
// bytes, and the browser's label of every record is finite, with no non-number in any
// text. (A single record's label shows what the record holds, a hand-edited negative
// value included; recipe totals, which are clamped, are checked for signs by the
// recipe harness.) Loading reads every whole record, tells of damage exactly when
// there are stray bytes, and a save then writes those records back byte for byte,
// keeping the damaged original aside; the saved file loads again undamaged.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "fuzz_check.h"
#include "nutrition/facts.h"
#include "store/ingredients.h"

using namespace quillamet;

namespace {

// A folder removed with everything in it when it goes: a fresh one inside the
// run's own folder for each input, and the run's folder (made at the first input)
// when the process ends.
class TempFolder {
public:
    TempFolder() {
        static const TempFolder run(MakeRunFolder());
        static std::uint64_t next = 0;
        m_path = run.path() / std::to_string(next++);
        std::filesystem::create_directory(m_path);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }

private:
    explicit TempFolder(std::filesystem::path path) : m_path(std::move(path)) {}
    static std::filesystem::path MakeRunFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillamet-fuzz-XXXXXX").string();
        fuzz::Require(mkdtemp(pattern.data()) != nullptr, "a temporary folder can be made");
        return pattern;
    }

    std::filesystem::path m_path;
};

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool HoldsRecords(const IngredientTable& table, std::string_view bytes) {
    if (table.records.size() * kIngredientRecordSize != bytes.size()) return false;
    for (std::size_t k = 0; k < table.records.size(); ++k) {
        if (EncodeIngredientRecord(table.records[k]) != bytes.substr(k * kIngredientRecordSize, kIngredientRecordSize)) {
            return false;
        }
    }
    return true;
}

void CheckRecords(std::string_view bytes) {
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
}

void CheckFileRoundTrip(std::string_view bytes) {
    const TempFolder folder;
    const auto file = folder.path() / kIngredientFileName;
    {
        std::ofstream out(file, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        fuzz::Require(static_cast<bool>(out.flush()), "the input is written as Ing.dat");
    }

    IngredientTable table;
    const StoreResult loaded = LoadIngredients(table, folder.path());
    fuzz::Require(loaded.ok(), "any file loads");
    const std::size_t whole = bytes.size() / kIngredientRecordSize;
    const std::size_t kept = std::min(whole, kMaxTableEntries);
    const bool damaged = kept * kIngredientRecordSize != bytes.size();
    fuzz::Require(HoldsRecords(table, bytes.substr(0, kept * kIngredientRecordSize)),
                  "every whole record up to the table's limit is loaded as stored");
    fuzz::Require(table.keepOriginalBeforeWrite == damaged && loaded.notices.empty() != damaged,
                  "damage is told, and only damage");

    const StoreResult saved = SaveIngredients(table, folder.path());
    fuzz::Require(saved.ok(), "a loaded table saves");
    const std::string written = ReadFile(file);
    fuzz::Require(written == bytes.substr(0, kept * kIngredientRecordSize), "a save writes the records as loaded");
    if (damaged) {
        auto copy = file;
        copy += kDamagedSuffix;
        fuzz::Require(ReadFile(copy) == bytes, "the damaged original is kept aside");
    }

    IngredientTable again;
    const StoreResult reloaded = LoadIngredients(again, folder.path());
    fuzz::Require(reloaded.ok() && reloaded.notices.empty() && !again.keepOriginalBeforeWrite,
                  "a saved file loads undamaged");
    fuzz::Require(HoldsRecords(again, written), "a saved file loads the same records");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CheckRecords(bytes);
    CheckFileRoundTrip(bytes);
    return 0;
}
