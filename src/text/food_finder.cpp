/*
 * Turns the name on an ingredient line into a food. It tries one of the cook's own ingredients
 * first, then a food of the bundled table reached through the everyday-words file, then the
 * table's nearest name. BundledFoods::Read loads the table once and names its foods. It also
 * builds a matcher, a folded-name index that includes former names, and the everyday words.
 * EverydayWords and FoodFinder keep pointers into it, so it must outlive them. TakenFood lends a
 * food's weights and figures only while the stored record is still, byte for byte, the one the
 * food would give.
 */
#include "text/food_finder.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "foods/usda_foods.h"
#include "store/text.h"
#include "text/line_planner.h"

namespace quillamet {

namespace {

// A folded Windows-1252 letter as its plain ASCII letter ("é" → "e"); 0 for none.
char PlainByte(unsigned char b) {
    // Indexed by byte minus 0xC0 for bytes 0xC0 to 0xFF; a blank entry means the byte has no plain
    // letter.
    static const char* const kPlain =
        // 0xC0 .. 0xFF, after folding only the lower-case half is met
        "aaaaaaaceeeeiiiidnooooo ouuuuyts"
        "aaaaaaaceeeeiiiidnooooo ouuuuyty";
    if (b < 0xC0) return 0;
    const char c = kPlain[b - 0xC0];
    return c == ' ' ? 0 : c;
}

std::string Joined(const std::vector<std::string>& words, std::size_t from = 0) {
    std::string key;
    for (std::size_t i = from; i < words.size(); ++i) key += (key.empty() ? "" : " ") + words[i];
    return key;
}

// A word's singular by the plain rule ("eggs" → "egg", "berries" → "berry",
// "tomatoes" → "tomato"); the word itself when it is not a plural.
std::string Singular(const std::string& word) {
    // Words of three letters or fewer, words not ending in s, and words ending in "ss" ("glass")
    // are kept as they are. "eggs" has four letters, so it loses its s.
    if (word.size() <= 3 || word.back() != 's' || word.compare(word.size() - 2, 2, "ss") == 0) return word;
    // Traced: "berries" is longer than four letters and ends in "ies", so "berr" plus "y" gives
    // "berry". "tomatoes" ends in "oes" and drops two letters to give "tomato".
    if (word.size() > 4 && word.compare(word.size() - 3, 3, "ies") == 0) return word.substr(0, word.size() - 3) + "y";
    if (word.size() > 4 && word.compare(word.size() - 3, 3, "oes") == 0) return word.substr(0, word.size() - 2);
    return word.substr(0, word.size() - 1);
}

// The keys a phrase is found by: as written, and with every word singular.
std::vector<std::string> Keys(std::vector<std::string> words) {
    // The written form is always the first key, so Exact prefers it. The singular form is added
    // only when some word changed.
    std::vector<std::string> keys{Joined(words)};
    for (std::string& word : words) word = Singular(word);
    if (Joined(words) != keys.front()) keys.push_back(Joined(words));
    // The test is made on the singular last word: "bay leaves" first becomes "bay leave", then
    // "bay leaf".
    if (!words.empty() && words.back().size() > 4 && words.back().compare(words.back().size() - 2, 2, "ve") == 0) {
        words.back().replace(words.back().size() - 2, 2, "f");  // "bay leaves" → "bay leaf"
        keys.push_back(Joined(words));
    }
    return keys;
}

}  // namespace

std::vector<std::string> PhraseWords(std::string_view utf8) {
    // Letters the code page lacks are made plain first. If the text still cannot be converted, its
    // raw bytes are used as they stand. Folding comes before the split, so the accented letters
    // met below are already lower case.
    const std::string folded = FoldCase(Utf8ToCp1252(PlainLetters(utf8)).value_or(std::string(utf8)));
    std::vector<std::string> words;
    std::string word;
    for (const char c : folded) {
        const auto b = static_cast<unsigned char>(c);
        // '%' stays inside a word, so "85% lean" keeps "85%" for the form check in Lookup.
        if (std::isalnum(b) != 0 || c == '%') {
            word += static_cast<char>(std::tolower(b));
        } else if (const char plain = PlainByte(b)) {
            word += plain;
        } else if (c == '\'' || b == 0x92) {
            // "confectioners' sugar", "baker's chocolate": the mark is no word
        } else if (!word.empty()) {
            words.push_back(std::move(word));
            word.clear();
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

// A line lists phrases separated by '|', then " = " and a number; "scallion | green onion = 123"
// gives two words, both with number 123. Text after '#' is ignored.
std::vector<EverydayWord> ReadEverydayWords(std::string_view text, std::vector<std::size_t>* bad) {
    std::vector<EverydayWord> words;
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without '\n' is taken whole; TrimSpace later also drops a trailing '\r'.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++lineNumber;
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        line = TrimSpace(line);
        if (line.empty()) continue;
        // The last " = " splits the line, so a phrase may hold one itself. A line with no " = ",
        // or whose number is not all digits, is bad: its 1-based number goes to bad when given,
        // and nothing of the line is kept.
        const std::size_t equals = line.rfind(" = ");
        const std::string_view number = equals == std::string_view::npos ? std::string_view() : TrimSpace(line.substr(equals + 3));
        const bool digits = !number.empty() && std::all_of(number.begin(), number.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c)) != 0;
        });
        if (!digits) {
            if (bad != nullptr) bad->push_back(lineNumber);
            continue;
        }
        std::string_view phrases = line.substr(0, equals);
        while (true) {
            const std::size_t bar = phrases.find('|');
            const std::string_view phrase = TrimSpace(phrases.substr(0, bar));
            if (!phrase.empty()) words.push_back({std::string(phrase), std::string(number)});
            if (bar == std::string_view::npos) break;
            phrases.remove_prefix(bar + 1);
        }
    }
    return words;
}

EverydayWords::EverydayWords(const std::vector<EverydayWord>& words, const usda::FoodTable& table,
                             const std::vector<usda::FoodName>& names, std::vector<std::string>* unknown)
    : m_table(&table), m_names(&names) {
    // Maps a table food id to its index. table, names and m_foods all use that index, so names
    // must run parallel to table.foods.
    std::unordered_map<std::string, std::size_t> byNumber;
    for (std::size_t i = 0; i < table.foods.size(); ++i) byNumber.emplace(table.foods[i].id, i);
    for (const EverydayWord& word : words) {
        const auto food = byNumber.find(word.number);
        // The word is dropped, and its phrase reported in unknown, when its number is not in the
        // table, its index falls past names, or that food has a refusal.
        if (food == byNumber.end() || food->second >= names.size() || !names[food->second].refusal.empty()) {
            if (unknown != nullptr) unknown->push_back(word.phrase);
            continue;
        }
        // Every key of the phrase points at the food, so "bay leaves" is also found from "bay
        // leaf".
        for (const std::string& key : Keys(PhraseWords(word.phrase))) m_foods.emplace(key, food->second);
    }
}

std::optional<std::size_t> EverydayWords::Exact(const std::vector<std::string>& words) const {
    if (words.empty()) return std::nullopt;
    for (const std::string& key : Keys(words)) {
        if (const auto found = m_foods.find(key); found != m_foods.end()) return found->second;
    }
    return std::nullopt;
}

std::optional<std::size_t> EverydayWords::Lookup(std::string_view name, std::string_view hints) const {
    if (m_foods.empty()) return std::nullopt;
    const std::vector<std::string> words = PhraseWords(name);
    if (words.empty()) return std::nullopt;
    const std::vector<std::string> hintWords = PhraseWords(hints);
    const auto hinted = [&](std::string_view word) {
        return std::find(hintWords.begin(), hintWords.end(), word) != hintWords.end();
    };
    // The form the hints name, as the table writes such foods.
    if (hinted("juiced") || hinted("juice")) {
        std::vector<std::string> juice = words;
        juice.push_back("juice");
        if (const auto food = Exact(juice)) return food;
    }
    if (hinted("canned")) {
        std::vector<std::string> canned{"canned"};
        canned.insert(canned.end(), words.begin(), words.end());
        if (const auto food = Exact(canned)) return food;
    }
    std::optional<std::size_t> food;
    // Leading neutral words are passed over one by one; past the longest phrase a word
    // table holds, only the last words can match, so the search starts there.
    constexpr std::size_t kLongestPhrase = 16;
    std::size_t start = 0;
    // Example with 20 words: start becomes 4, but only if all four leading words are neutral.
    // Otherwise start is 20, the loop does not run, and nothing is found.
    if (words.size() > kLongestPhrase) {
        start = words.size() - kLongestPhrase;
        if (!std::all_of(words.begin(), words.begin() + static_cast<long>(start), IsNeutralWord)) start = words.size();
    }
    for (std::size_t from = start; from < words.size() && !food; ++from) {
        // The search moves on only past a neutral word. For "fresh basil", if IsNeutralWord holds
        // for "fresh", the full phrase is tried and then "basil"; a non-neutral word ends the
        // search.
        if (from > start && !IsNeutralWord(words[from - 1])) break;
        food = Exact(std::vector<std::string>(words.begin() + static_cast<long>(from), words.end()));
    }
    if (!food) return std::nullopt;
    // A form the hints name ("cooked", "dried", a can, "85% lean") that the food is not
    // in: the word table's everyday food is not the one meant.
    const std::vector<std::string> foodWords = PhraseWords(Cp1252ToUtf8((*m_names)[*food].name + " " +
                                                                        m_table->foods[*food].description));
    // Every form hint must be among the words of the food's name and description. One missing hint
    // rejects the food even after an exact phrase match.
    for (const std::string& hint : hintWords) {
        const bool form = IsFormWord(hint) || hint.find('%') != std::string::npos;
        if (form && std::find(foodWords.begin(), foodWords.end(), hint) == foodWords.end()) return std::nullopt;
    }
    return food;
}

std::unique_ptr<BundledFoods> BundledFoods::Read(const std::filesystem::path& folder) {
    // Nothing is bundled when no folder is given, the folder holds no food tables, or the tables
    // cannot be read.
    if (folder.empty() || !usda::HasFoodTables(folder)) return nullptr;
    auto bundled = std::make_unique<BundledFoods>();
    if (!usda::ReadFoodFolder(folder, bundled->table)) return nullptr;
    bundled->named = usda::NameFoods(bundled->table);
    for (const usda::FoodName& food : bundled->named) {
        // A refused food keeps its slot as an empty name, so names stays index-aligned with
        // table.foods and named.
        bundled->names.push_back(food.refusal.empty() ? food.name : std::string());
    }
    bundled->matcher = std::make_unique<IngredientMatcher>(bundled->names);
    for (std::size_t i = 0; i < bundled->names.size(); ++i) {
        // Current names enter the index before any former name; empty names never enter it.
        if (!bundled->names[i].empty()) bundled->byName.emplace(FoldCase(bundled->names[i]), i);
    }
    // A food stored under the name earlier versions gave it is the same food.
    for (std::size_t i = 0; i < bundled->names.size(); ++i) {
        if (!bundled->names[i].empty() && !bundled->named[i].formerName.empty()) {
            bundled->byName.emplace(FoldCase(bundled->named[i].formerName), i);
        }
    }
    std::ifstream file(folder / kEverydayWordsName, std::ios::binary);
    // The everyday-words file is optional; without it, words is left as constructed.
    if (file) {
        std::ostringstream text;
        text << file.rdbuf();
        bundled->words = EverydayWords(ReadEverydayWords(text.str()), bundled->table, bundled->named);
    }
    return bundled;
}

namespace {

// The food of the table an ingredient was taken from and is still, byte for byte.
const usda::Food* TakenFood(const BundledFoods& bundled, const IngredientRecord& record) {
    const auto food = bundled.byName.find(FoldCase(Trimmed(record.Name)));
    if (food == bundled.byName.end()) return nullptr;
    const usda::Food& taken = bundled.table.foods[food->second];
    // The food's record is rebuilt under the record's own trimmed name, and both records are
    // encoded. Any differing byte, such as an edited figure, means the food is no longer lent.
    if (EncodeIngredientRecord(usda::ToIngredientRecord(taken, Trimmed(record.Name))) !=
        EncodeIngredientRecord(record)) {
        return nullptr;
    }
    return &taken;
}

}  // namespace

const std::vector<usda::HouseholdWeight>* BundledFoods::WeightsOf(const IngredientRecord& record) const {
    const usda::Food* taken = TakenFood(*this, record);
    return taken != nullptr ? &taken->weights : nullptr;
}

void BundledFoods::AddFiguresTo(SideEntry& entry, const IngredientRecord& record) const {
    // Only an entry with no figures, not marked as added sugar, and with a food number is filled;
    // anything already there is left alone.
    if (!entry.figures.empty() || entry.addedSugar || entry.source.number.empty()) return;
    const auto food = std::find_if(table.foods.begin(), table.foods.end(),
                                   [&](const usda::Food& f) { return f.id == entry.source.number; });
    if (food == table.foods.end()) return;
    const IngredientRecord taken = usda::ToIngredientRecord(*food, Trimmed(record.Name));
    // Figures are held per the first measure, so they are taken only while the table's first
    // quantity and measure match the record's. The entry's source and weights are kept.
    if (taken.Quantity1 != record.Quantity1 || Trimmed(taken.Measure1) != Trimmed(record.Measure1)) return;
    const SideEntry fresh = usda::SideEntryOf(table, *food);
    entry.figures = fresh.figures;
    entry.addedSugar = fresh.addedSugar;
}

std::optional<SideEntry> BundledFoods::EntryOf(const IngredientRecord& record) const {
    const usda::Food* taken = TakenFood(*this, record);
    if (taken == nullptr) return std::nullopt;
    return usda::SideEntryOf(table, *taken);
}

FoodFinder::FoodFinder(std::vector<std::string> storedNames, const BundledFoods* bundled)
    : m_matcher(storedNames), m_bundled(bundled) {
    // The folded index is built only when a bundled table is given, since only the everyday-words
    // path reads it.
    if (m_bundled != nullptr) {
        for (const std::string& name : storedNames) m_storedByFolded.emplace(FoldCase(Trimmed(name)), name);
    }
}

LineFood FoodFinder::Find(const ReadIngredientLine& line) const {
    LineFood found;
    if (auto own = m_matcher.OwnName(line.name)) {
        found.match = IngredientMatch{std::move(own), true, {}, true};
        return found;
    }
    const std::string hints = MatchHints(line);
    if (m_bundled != nullptr) {
        if (const auto food = m_bundled->words.Lookup(line.name, hints)) {
            const std::string& name = m_bundled->names[*food];
            // Stored under its name, or under the one earlier versions gave it.
            for (const std::string& storedAs : {name, m_bundled->named[*food].formerName}) {
                if (storedAs.empty()) continue;
                if (const auto stored = m_storedByFolded.find(FoldCase(storedAs)); stored != m_storedByFolded.end()) {
                    found.match = IngredientMatch{stored->second, true, {}, false};
                    return found;
                }
            }
            // The cook lacks it: offered from the food table, with what the cook has as
            // choices.
            const IngredientMatch near = m_matcher.Find(line.name, 5, hints);
            std::vector<std::string> choices = near.candidates;
            if (near.best && std::find(choices.begin(), choices.end(), *near.best) == choices.end()) {
                choices.insert(choices.begin(), *near.best);
            }
            found.match = IngredientMatch{std::nullopt, false, std::move(choices), false};
            found.bundled = food;
            found.bundledName = name;
            found.fromWords = true;
            return found;
        }
    }
    found.match = m_matcher.Find(line.name, 5, hints);
    // The table's nearest name is offered only when the cook's list has no best match; its index
    // is found by searching names.
    if (m_bundled != nullptr && !found.match.best && !line.name.empty()) {
        if (const auto name = m_bundled->matcher->Best(line.name)) {
            const auto at = std::find(m_bundled->names.begin(), m_bundled->names.end(), *name);
            found.bundled = static_cast<std::size_t>(at - m_bundled->names.begin());
            found.bundledName = *name;
        }
    }
    return found;
}

std::string TakeFoodProblem(const std::string& foodName) {
    return "not in your ingredient list: take \"" + Cp1252ToUtf8(foodName) + "\" from the food table";
}

}  // namespace quillamet
