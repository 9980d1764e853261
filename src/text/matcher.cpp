#include "text/matcher.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "store/text.h"

namespace quillamet {

namespace {


// Three letters as one key of the matcher's index.
std::uint32_t Trigram(std::string_view three) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(three[0])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(three[1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(three[2]));
}

// The most words of a line (and of its hints) matched against the names.
constexpr std::size_t kMostMatchedWords = 32;
// The most answers and words the matcher keeps between lines.
constexpr std::size_t kMostKeptMatches = 1024;
// The most names kept for the words seen, in all (each name is four bytes).
constexpr std::size_t kMostKeptHolders = std::size_t{1} << 18;

const std::string_view kStopWords[] = {"of", "and", "or", "the", "a", "an", "to", "for", "with", "in", "fresh"};

// A word as written and, for a plural, its singular ("eggs": "egg"; "berries":
// "berry"; "tomatoes": "tomato").
std::vector<std::string> WordForms(const std::string& word) {
    std::vector<std::string> forms{word};
    if (word.size() > 3 && word.back() == 's') {
        if (word.size() > 4 && word.compare(word.size() - 3, 3, "ies") == 0) {
            forms.push_back(word.substr(0, word.size() - 3) + "y");
        } else if (word.size() > 4 && word.compare(word.size() - 3, 3, "oes") == 0) {
            forms.push_back(word.substr(0, word.size() - 2));
        } else {
            forms.push_back(word.substr(0, word.size() - 1));
        }
    }
    return forms;
}

std::vector<std::string> MatchWords(std::string_view utf8) {
    std::vector<std::string> words;
    const std::string cp = Utf8ToCp1252(utf8).value_or(std::string(utf8));
    std::string word;
    auto flush = [&] {
        while (!word.empty() && std::strchr(".,;:()*!?\"'", word.back()) != nullptr) word.pop_back();
        word.erase(0, word.find_first_not_of(std::string_view(".,;:()*!?\"'\0", 12)));
        // A word without a letter ("®", "&", "-") names no food.
        const bool letters = std::any_of(word.begin(), word.end(), [](char c) {
            const auto b = static_cast<unsigned char>(c);
            return std::isalpha(b) != 0 || b >= 0xC0 || std::isdigit(b) != 0;
        });
        if (!letters) word.clear();
        if (!word.empty()) {
            std::string folded = FoldCase(word);
            if (std::find(std::begin(kStopWords), std::end(kStopWords), folded) == std::end(kStopWords)) {
                words.push_back(std::move(folded));
            }
        }
        word.clear();
    };
    for (const char c : cp) {
        if (c == ' ' || c == ',' || c == '/') {
            flush();
        } else {
            word += c;
        }
    }
    flush();
    return words;
}

// The words of a name as one text, for finding the cook's ingredient a line names.
std::string NameKey(const std::vector<std::string>& words) {
    std::string key;
    for (const std::string& word : words) key += (key.empty() ? "" : " ") + word;
    return key;
}

// The forms a food comes in that a cook means when the line names none of them, and
// the forms a cook names when meaning them ("egg" is the whole egg, not the yolk;
// "milk" fluid milk, not condensed).
const std::string_view kPlainForms[] = {"raw", "whole", "fresh", "fluid", "all-purpose", "granulated", "plain",
                                        "regular"};
const std::string_view kNamedForms[] = {"yolk",   "white",  "dried",   "dehydrated", "condensed", "evaporated",
                                        "canned", "frozen", "cooked",  "flour",      "peel",      "powder",
                                        "powdered", "juice", "low-sodium", "dry",     "nonfat",    "lowfat",
                                        "reduced fat", "sweetened", "buttermilk", "instant", "bottled",
                                        "no salt added", "self-rising", "unenriched", "reduced sodium"};

const std::string_view kNeutralWords[] = {
    "large",   "small",    "medium",  "jumbo",    "extra",    "fresh",    "freshly", "chopped",  "minced",
    "diced",   "sliced",   "grated",  "shredded", "finely",   "coarsely", "roughly", "thinly",   "softened",
    "melted",  "cold",     "warm",    "lukewarm", "room",     "temperature", "beaten", "lightly", "well",
    "packed",  "firmly",   "loosely", "sifted",   "peeled",   "cubed",    "halved",  "quartered", "trimmed",
    "rinsed",  "drained",  "organic", "ripe",     "good",     "quality",  "very",    "boneless", "skinless",
    "pitted",  "shelled",  "whisked", "cut",      "crumbled", "heaping",  "level",   "scant",    "generous"};

// The comma-separated parts of a folded name, blanks trimmed.
std::vector<std::string_view> NameParts(std::string_view name) {
    std::vector<std::string_view> parts;
    while (true) {
        const std::size_t comma = name.find(',');
        parts.push_back(TrimBlanks(name.substr(0, comma)));
        if (comma == std::string_view::npos) break;
        name.remove_prefix(comma + 1);
    }
    return parts;
}

bool SaysWord(const std::vector<std::vector<std::string>>& formsOf, std::string_view text) {
    for (const auto& forms : formsOf) {
        for (const std::string& form : forms) {
            if (text.find(form) != std::string_view::npos) return true;
        }
    }
    return false;
}

}  // namespace

bool IsNeutralWord(std::string_view folded) {
    return std::find(std::begin(kNeutralWords), std::end(kNeutralWords), folded) != std::end(kNeutralWords);
}

bool IsFormWord(std::string_view folded) {
    return folded == "canned" ||
           std::find(std::begin(kNamedForms), std::end(kNamedForms), folded) != std::end(kNamedForms);
}

IngredientMatcher::IngredientMatcher(std::vector<std::string> storedNames)
    : m_names(std::move(storedNames)), m_memo(std::make_unique<Memo>()) {
    m_starts.reserve(m_names.size());
    for (std::size_t i = 0; i < m_names.size(); ++i) {
        m_starts.push_back(m_folded.size());
        m_folded += FoldCase(m_names[i]);
        m_folded += '\n';
        m_keys.emplace(NameKey(MatchWords(Cp1252ToUtf8(m_names[i]))), i);  // the first in list order
    }
    m_facts.reserve(m_names.size());
    for (std::size_t i = 0; i < m_names.size(); ++i) {
        const std::string_view name = FoldedName(i);
        NameFacts facts;
        facts.parts = static_cast<std::uint32_t>(m_parts.size());
        const std::vector<std::string_view> parts = NameParts(name);
        facts.partCount = static_cast<std::uint32_t>(parts.size());
        for (std::size_t p = 0; p < parts.size(); ++p) {
            NamePart part;
            // A part of blanks alone is empty, and may point nowhere.
            part.start = parts[p].empty() ? 0 : static_cast<std::uint32_t>(parts[p].data() - name.data());
            part.length = static_cast<std::uint32_t>(parts[p].size());
            if (p > 0) {
                part.plain = std::find(std::begin(kPlainForms), std::end(kPlainForms), parts[p]) != std::end(kPlainForms);
                for (const std::string_view named : kNamedForms) {
                    if (parts[p] == named || (parts[p].size() > named.size() && parts[p].substr(0, named.size()) == named &&
                                              parts[p][named.size()] == ' ')) {
                        ++part.named;
                    }
                }
            }
            m_parts.push_back(part);
        }
        const std::size_t firstComma = name.find(',');
        const std::size_t secondComma =
            firstComma == std::string_view::npos ? firstComma : name.find(',', firstComma + 1);
        facts.firstTwo = static_cast<std::uint32_t>(secondComma == std::string_view::npos ? name.size() : secondComma);
        const std::string_view original = TrimBlanks(m_names[i]);
        facts.length = static_cast<std::uint32_t>(original.size());
        const std::string_view maker = original.substr(0, original.find_first_of(", "));
        const auto upper = std::count_if(maker.begin(), maker.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
        const auto lower = std::count_if(maker.begin(), maker.end(), [](char c) { return c >= 'a' && c <= 'z'; });
        facts.brand = upper >= 3 && lower == 0;
        m_facts.push_back(facts);
        // The name by its first part, and its words: the runs of letters and digits,
        // and where each stands.
        const NamePart& head = m_parts[facts.parts];
        m_heads[std::string(name.substr(head.start, head.length))].push_back(static_cast<std::uint32_t>(i));
        const auto letter = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
        for (std::size_t at = 0; at < name.size();) {
            if (!letter(name[at])) {
                ++at;
                continue;
            }
            std::size_t end = at;
            while (end < name.size() && letter(name[end])) ++end;
            WordAt place{static_cast<std::uint32_t>(i), 0};
            if (at == 0) place.where |= WordAt::kFirst;
            if (at < facts.firstTwo) place.where |= WordAt::kInFirstTwo;
            m_words[std::string(name.substr(at, end - at))].push_back(place);
            at = end;
        }
    }
    for (std::size_t i = 0; i + 2 < m_folded.size(); ++i) {
        m_trigrams[Trigram(std::string_view(m_folded).substr(i, 3))].push_back(static_cast<std::uint32_t>(i));
    }
}

template <typename At>
void IngredientMatcher::ForEachPlace(std::string_view form, At&& at) const {
    const std::string_view all(m_folded);
    if (form.size() < 3) {
        for (std::size_t place = all.find(form); place != std::string_view::npos; place = all.find(form, place + 1)) {
            at(place);
        }
        return;
    }
    const auto found = m_trigrams.find(Trigram(form));
    if (found == m_trigrams.end()) return;
    for (const std::uint32_t place : found->second) {
        if (all.compare(place, form.size(), form) == 0) at(place);
    }
}

std::string_view IngredientMatcher::FoldedName(std::size_t i) const {
    const std::size_t end = (i + 1 < m_starts.size() ? m_starts[i + 1] : m_folded.size()) - 1;  // before its '\n'
    return std::string_view(m_folded).substr(m_starts[i], end - m_starts[i]);
}

std::shared_ptr<const std::vector<std::uint32_t>> IngredientMatcher::NamesHolding(const std::string& word) const {
    {
        const std::lock_guard lock(m_memo->lock);
        if (const auto kept = m_memo->holding.find(word); kept != m_memo->holding.end()) return kept->second;
    }
    const std::vector<std::string> forms = WordForms(word);
    std::vector<std::uint32_t> names;
    for (const std::string& form : forms) {
        // Places come in order: the name holding each is found by walking on.
        std::size_t name = 0;
        ForEachPlace(form, [&](std::size_t at) {
            name = static_cast<std::size_t>(
                       std::upper_bound(m_starts.begin() + static_cast<long>(name), m_starts.end(), at) -
                       m_starts.begin()) -
                   1;
            // A form never spans two names: the '\n' between them is in no word.
            if (names.empty() || names.back() != name) names.push_back(static_cast<std::uint32_t>(name));
        });
    }
    if (forms.size() > 1) {
        std::sort(names.begin(), names.end());
        names.erase(std::unique(names.begin(), names.end()), names.end());
    }
    auto shared = std::make_shared<const std::vector<std::uint32_t>>(std::move(names));
    const std::lock_guard lock(m_memo->lock);
    if (m_memo->holdingKept + shared->size() > kMostKeptHolders) {
        m_memo->holding.clear();
        m_memo->holdingKept = 0;
    }
    if (m_memo->holding.emplace(word, shared).second) m_memo->holdingKept += shared->size() + 1;
    return shared;
}

bool IngredientMatcher::HeldAnywhere(const std::string& word) const {
    if (!NamesHolding(word)->empty()) return true;
    // A name's plural in "ies" is the word's ("berries" for "berry") where it heads the name.
    if (word.size() < 2 || word.back() != 'y') return false;
    const std::string plural = word.substr(0, word.size() - 1) + "ies";
    return !NamesHolding(plural)->empty();
}

std::string IngredientMatcher::MemoKey(const std::vector<std::string>& wanted,
                                       const std::vector<std::vector<std::string>>& formsOf,
                                       const std::vector<std::vector<std::string>>& hintForms,
                                       const std::vector<char>& hintIsForm, std::size_t few, bool listAlways) const {
    // A word no name holds counts only for what it is: a word that changes the food
    // or not, a form a cook names or not, and for a hint, a form the name must hold.
    const auto namesAForm = [](const std::vector<std::string>& forms) {
        return std::any_of(forms.begin(), forms.end(), [](const std::string& form) {
            return std::find(std::begin(kNamedForms), std::end(kNamedForms), form) != std::end(kNamedForms);
        });
    };
    std::string key = std::to_string(few) + (listAlways ? "+" : "-");
    for (std::size_t w = 0; w < wanted.size(); ++w) {
        key += '\x1f';
        if (HeldAnywhere(wanted[w])) {
            key += wanted[w];
        } else {
            key += '\x01';
            key += static_cast<char>('0' + (IsNeutralWord(wanted[w]) ? 1 : 0) + (namesAForm(formsOf[w]) ? 2 : 0));
        }
    }
    key += '\x1e';
    for (std::size_t h = 0; h < hintForms.size(); ++h) {
        key += '\x1f';
        if (HeldAnywhere(hintForms[h].front())) {
            key += hintForms[h].front();
        } else {
            key += '\x02';
            key += static_cast<char>('0' + hintIsForm[h] + (namesAForm(hintForms[h]) ? 2 : 0));
        }
    }
    return key;
}

std::optional<std::string> IngredientMatcher::Best(std::string_view words) const { return Find(words).best; }

std::optional<std::string> IngredientMatcher::OwnName(std::string_view words) const {
    const auto own = m_keys.find(NameKey(MatchWords(words)));
    if (own == m_keys.end()) return std::nullopt;
    return m_names[own->second];
}

IngredientMatch IngredientMatcher::Find(std::string_view words, std::size_t few, std::string_view hints) const {
    return Rank(words, few, hints, false);
}

std::vector<std::string> IngredientMatcher::Nearest(std::string_view words, std::size_t few,
                                                    std::string_view hints) const {
    return Rank(words, few, hints, true).candidates;
}

IngredientMatch IngredientMatcher::Rank(std::string_view words, std::size_t few, std::string_view hints,
                                        bool listAlways) const {
    IngredientMatch match;
    std::vector<std::string> wanted = MatchWords(words);
    if (wanted.empty() || m_names.empty()) return match;
    // No food is named in more words than this; the rest of a longer line (a pasted
    // paragraph) is not matched word by word against every name.
    if (wanted.size() > kMostMatchedWords) wanted.resize(kMostMatchedWords);
    // An ingredient of the cook's own named as the line names it decides (its words,
    // ignoring case and marks: "flour ®" is the cook's "Flour").
    if (const auto own = m_keys.find(NameKey(wanted)); own != m_keys.end() && !listAlways) {
        match.best = m_names[own->second];
        match.decided = true;
        match.ownName = true;
        return match;
    }
    // Each word as written, and its singular.
    std::vector<std::vector<std::string>> formsOf;
    for (const std::string& word : wanted) formsOf.push_back(WordForms(word));
    // The hints' words, and the food with each ("lemon juice" for a lemon, juiced).
    std::vector<std::vector<std::string>> hintForms;
    std::vector<std::string> hintWords = MatchWords(hints);
    if (hintWords.size() > kMostMatchedWords) hintWords.resize(kMostMatchedWords);
    for (std::string hint : hintWords) {
        if (hint == "juiced") hint = "juice";
        if (std::find(wanted.begin(), wanted.end(), hint) == wanted.end()) hintForms.push_back(WordForms(hint));
    }
    // A hint that names a form ("canned", "85%"): a name must hold it.
    std::vector<char> hintIsForm;
    for (const auto& forms : hintForms) {
        const std::string& hint = forms.front();
        hintIsForm.push_back(IsFormWord(hint) || hint.find('%') != std::string::npos ? 1 : 0);
    }
    // Lines that differ only in words no name holds rank the names alike: their
    // answer is kept, and a text of many such lines costs what its distinct lines do.
    const std::string key = MemoKey(wanted, formsOf, hintForms, hintIsForm, few, listAlways);
    {
        const std::lock_guard lock(m_memo->lock);
        if (const auto kept = m_memo->matches.find(key); kept != m_memo->matches.end()) return kept->second;
    }
    match = RankNames(wanted, formsOf, hintForms, hintIsForm, few, listAlways);
    const std::lock_guard lock(m_memo->lock);
    if (m_memo->matches.size() >= kMostKeptMatches) m_memo->matches.clear();
    m_memo->matches.emplace(key, match);
    return match;
}

IngredientMatch IngredientMatcher::RankNames(const std::vector<std::string>& wanted,
                                             const std::vector<std::vector<std::string>>& formsOf,
                                             const std::vector<std::vector<std::string>>& hintForms,
                                             const std::vector<char>& hintIsForm, std::size_t few,
                                             bool listAlways) const {
    IngredientMatch match;
    // The names holding each word, counted from the word fewer names hold: a name no
    // counted word is in holds at most the words left, so once some name holds more,
    // the names holding the most are among those already found. A common word costs
    // a look-up per name found, not a walk through every name holding it.
    std::vector<std::shared_ptr<const std::vector<std::uint32_t>>> holding;
    for (const std::string& word : wanted) holding.push_back(NamesHolding(word));
    std::vector<std::size_t> order(wanted.size());
    for (std::size_t w = 0; w < order.size(); ++w) order[w] = w;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t x, std::size_t y) { return holding[x]->size() < holding[y]->size(); });
    // How many of the counted words each name holds: kept between calls and put back
    // to nothing for the names touched only.
    thread_local std::vector<int> held;
    if (held.size() < m_names.size()) held.resize(m_names.size(), 0);
    std::vector<std::uint32_t> touched;
    struct PutBack {
        std::vector<std::uint32_t>& names;
        ~PutBack() {
            for (const std::uint32_t n : names) held[n] = 0;
        }
    } putBack{touched};
    int most = 0;
    std::vector<std::size_t> best;  // the names holding the most
    for (std::size_t j = 0; j < order.size(); ++j) {
        for (const std::uint32_t n : *holding[order[j]]) {
            if (held[n]++ == 0) touched.push_back(n);
        }
        most = 0;
        best.clear();
        for (const std::uint32_t n : touched) {
            int count = held[n];
            for (std::size_t r = j + 1; r < order.size(); ++r) {
                const std::vector<std::uint32_t>& names = *holding[order[r]];
                count += std::binary_search(names.begin(), names.end(), n) ? 1 : 0;
            }
            if (count > most) {
                most = count;
                best.clear();
            }
            if (count == most) best.push_back(n);
        }
        if (most > static_cast<int>(order.size() - j - 1)) break;
    }
    if (most == 0) return match;
    // In the list's order.
    std::sort(best.begin(), best.end());
    // Among the names holding the most words: those holding them as whole words
    // ("egg" in "Egg, whole", not in "Eggplant"); then a name whose first part is the
    // food the line names, all its words or its last one ("Rice, white" for "white
    // rice", not "Rice flour, white"); then one that begins with a word ("Milk, whole"
    // before "Cheese, ricotta, whole milk"); then the plain form the line does not
    // name over the forms it does not say ("Egg, whole, raw" before "Egg, yolk";
    // "Sugars, granulated" before "Sugars, powdered"); then the shorter name, then the
    // list's order.
    std::vector<std::string> heads;  // the food the line names: every word, and the last
    {
        std::string phrase;
        for (const std::string& word : wanted) phrase += (phrase.empty() ? "" : " ") + word;
        heads.push_back(phrase);
        for (const std::string& form : formsOf.back()) heads.push_back(form);
        for (const auto& forms : hintForms) heads.push_back(wanted.back() + " " + forms.front());
    }
    struct Rank {
        int whole = 0;
        int wholeNeeded = 0;  // the words that change the food, held as whole words
        int wholeInFirstTwo = 0;  // words held in the name's first two parts
        bool brand = false;       // a maker's food ("KELLOGG'S, EGGO, ...")
        bool formHints = true;  // holds every form the hints name ("canned", "85%")
        bool head = false;
        bool first = false;
        int plain = 0;
        bool namedForm = false;  // a form the line does not say ("yolk" for "egg")
        int hinted = 0;          // hints held as whole words
        std::size_t length = 0;
    };
    // Per line, what each word asks of a name: whether it changes the food.
    std::vector<char> neutral;
    for (const std::string& word : wanted) neutral.push_back(IsNeutralWord(word) ? 1 : 0);
    auto rankOf = [&](std::size_t i, Rank rank, bool indexed) {
        const std::string_view name = FoldedName(i);
        const NameFacts& facts = m_facts[i];
        // Where the name's second part ends: a food named in its first two parts
        // ("Egg, yolk", "Leavening agents, baking powder") is named by them.
        const std::size_t firstTwo = facts.firstTwo;
        // Whether the name holds one of a word's forms as a whole word, and at its start.
        const auto holds = [&name, firstTwo](const std::vector<std::string>& forms, bool* inFirstTwo = nullptr) {
            bool whole = false;
            bool inFirst = false;
            for (const std::string& form : forms) {
                for (std::size_t at = name.find(form); at != std::string_view::npos; at = name.find(form, at + 1)) {
                    const auto letter = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
                    std::size_t end = at + form.size();
                    // The name's plural of the word counts as the word.
                    if (end < name.size() && name[end] == 's') ++end;
                    else if (end + 1 < name.size() && name[end] == 'e' && name[end + 1] == 's') end += 2;
                    const bool startsWord = at == 0 || !letter(name[at - 1]);
                    const bool endsWord = end >= name.size() || !letter(name[end]);
                    if (startsWord && endsWord) {
                        whole = true;
                        inFirst = inFirst || at == 0;
                        if (inFirstTwo != nullptr && at < firstTwo) *inFirstTwo = true;
                    }
                }
            }
            return std::pair{whole, inFirst};
        };
        if (!indexed) {
            for (std::size_t w = 0; w < formsOf.size(); ++w) {
                bool inFirstTwo = false;
                const auto [whole, inFirst] = holds(formsOf[w], &inFirstTwo);
                rank.whole += whole;
                rank.wholeInFirstTwo += inFirstTwo;
                rank.wholeNeeded += whole && neutral[w] == 0;
                rank.first = rank.first || inFirst;
            }
            for (std::size_t h = 0; h < hintForms.size(); ++h) {
                const bool held = holds(hintForms[h]).first;
                rank.hinted += held;
                if (!held && hintIsForm[h] != 0) rank.formHints = false;
            }
        }
        const NamePart* part = m_parts.data() + facts.parts;
        for (std::size_t p = 1; p < facts.partCount; ++p) {
            const NamePart& each = part[p];
            if (each.plain == 0 && each.named == 0) continue;
            const std::string_view text = name.substr(each.start, each.length);
            if (SaysWord(formsOf, text) || SaysWord(hintForms, text)) continue;
            rank.plain += each.plain - each.named;
            rank.namedForm = rank.namedForm || each.named > 0;
        }
        rank.length = facts.length;
        rank.brand = facts.brand;
        return rank;
    };
    const auto key = [](const Rank& r) {
        return std::make_tuple(r.whole, r.hinted, r.head, r.first, r.plain, -static_cast<long long>(r.length));
    };
    std::vector<std::pair<Rank, std::size_t>> ranked;
    ranked.reserve(best.size());
    // Which of the words and hints each name holds as whole words: from the index of
    // the names' words where every form is letters and digits alone, else by finding.
    const auto plainWord = [](const std::string& form) {
        return !form.empty() && std::all_of(form.begin(), form.end(),
                                            [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
    };
    bool indexed = true;
    for (const auto* words : {&formsOf, &hintForms}) {
        for (const auto& forms : *words) indexed = indexed && std::all_of(forms.begin(), forms.end(), plainWord);
    }
    std::vector<Rank> ranks(best.size());
    // Where each name stands among those ranked, put back after.
    thread_local std::vector<int> slot;
    if (slot.size() < m_names.size()) slot.resize(m_names.size(), -1);
    for (std::size_t k = 0; k < best.size(); ++k) slot[best[k]] = static_cast<int>(k);
    struct PutBackSlots {
        const std::vector<std::size_t>& names;
        ~PutBackSlots() {
            for (const std::size_t n : names) slot[n] = -1;
        }
    } putBackSlots{best};
    // The names whose first part is a food the line names, or its plural.
    for (const std::string& head : heads) {
        std::vector<std::string> written{head, head + "s", head + "es"};
        if (!head.empty() && head.back() == 'y') written.push_back(head.substr(0, head.size() - 1) + "ies");
        for (const std::string& part : written) {
            // A first part that is the food, or whose singular is (as the name's words
            // are read: "berries" is "berry", "tomatoes" "tomato").
            const std::vector<std::string> forms = WordForms(part);
            if (std::find(forms.begin(), forms.end(), head) == forms.end()) continue;
            const auto found = m_heads.find(part);
            if (found == m_heads.end()) continue;
            for (const std::uint32_t n : found->second) {
                if (const int k = slot[n]; k >= 0) ranks[static_cast<std::size_t>(k)].head = true;
            }
        }
    }
    if (indexed) {
        // Calls `at` with each ranked name holding one of the forms as a whole word,
        // itself or with the plural's "s" or "es", and how it stands there.
        const auto eachHolding = [&](const std::vector<std::string>& forms, auto&& at) {
            for (const std::string& form : forms) {
                for (const std::string& written : {form, form + "s", form + "es"}) {
                    const auto found = m_words.find(written);
                    if (found == m_words.end()) continue;
                    for (const WordAt& place : found->second) {
                        if (const int k = slot[place.name]; k >= 0) at(static_cast<std::size_t>(k), place);
                    }
                }
            }
        };
        // The word each ranked name was last counted for, whole and in its first two parts.
        std::vector<int> wholeFor(best.size(), -1);
        std::vector<int> firstTwoFor(best.size(), -1);
        for (std::size_t w = 0; w < formsOf.size(); ++w) {
            eachHolding(formsOf[w], [&](std::size_t k, const WordAt& place) {
                Rank& rank = ranks[k];
                if (wholeFor[k] != static_cast<int>(w)) {
                    wholeFor[k] = static_cast<int>(w);
                    ++rank.whole;
                    rank.wholeNeeded += neutral[w] == 0;
                }
                if ((place.where & WordAt::kFirst) != 0) rank.first = true;
                if ((place.where & WordAt::kInFirstTwo) != 0 && firstTwoFor[k] != static_cast<int>(w)) {
                    firstTwoFor[k] = static_cast<int>(w);
                    ++rank.wholeInFirstTwo;
                }
            });
        }
        std::vector<int> formHintsHeld(best.size(), 0);
        int formHintsNamed = 0;
        for (std::size_t h = 0; h < hintForms.size(); ++h) {
            formHintsNamed += hintIsForm[h];
            eachHolding(hintForms[h], [&](std::size_t k, const WordAt&) {
                if (wholeFor[k] == -2 - static_cast<int>(h)) return;
                wholeFor[k] = -2 - static_cast<int>(h);
                ++ranks[k].hinted;
                formHintsHeld[k] += hintIsForm[h];
            });
        }
        for (std::size_t k = 0; k < best.size(); ++k) ranks[k].formHints = formHintsHeld[k] == formHintsNamed;
    }
    for (std::size_t k = 0; k < best.size(); ++k) ranked.emplace_back(rankOf(best[k], ranks[k], indexed), best[k]);
    // Best first; equal ranks in the list's order. Only the few asked for (and the
    // one after the best) are put in order.
    const std::size_t wantedInOrder = std::min(ranked.size(), std::max<std::size_t>(few, 2));
    std::partial_sort(ranked.begin(), ranked.begin() + static_cast<long>(wantedInOrder), ranked.end(),
                      [&](const auto& a, const auto& b) {
                          const auto ka = key(a.first);
                          const auto kb = key(b.first);
                          return ka != kb ? ka > kb : a.second < b.second;
                      });
    const Rank& top = ranked.front().first;
    match.best = m_names[ranked.front().second];
    // Decided only when the best names the line's food in a form the line does not
    // contradict and no other name does so as well ("Butter, salted" and "Butter,
    // without salt" for "butter" leave it to the cook). A line that names a form
    // itself ("evaporated milk") accepts its kin ("canned").
    bool namesAForm = false;
    for (const auto* words : {&formsOf, &hintForms}) {
        for (const auto& forms : *words) {
            for (const std::string& form : forms) {
                namesAForm = namesAForm ||
                             std::find(std::begin(kNamedForms), std::end(kNamedForms), form) != std::end(kNamedForms);
            }
        }
    }
    const int everyWord = static_cast<int>(wanted.size());
    const int needed = static_cast<int>(
        std::count_if(wanted.begin(), wanted.end(), [](const std::string& w) { return !IsNeutralWord(w); }));
    // The food in its first part, or every word of a line of several ("egg yolks",
    // "baking powder") in its first two parts, in a form the line does not
    // contradict, and not a maker's food; every word that
    // changes the food held ("basmati rice" is not any rice, "snow peas" not split
    // peas) and every form the hints name.
    const auto meets = [&](const Rank& r) {
        return (r.head || (everyWord > 1 && r.wholeInFirstTwo == everyWord)) && (!r.namedForm || namesAForm) &&
               r.wholeNeeded == needed && r.formHints && !r.brand;
    };
    const Rank* next = ranked.size() > 1 ? &ranked[1].first : nullptr;
    const bool nextAsGood = next != nullptr && meets(*next) && next->whole == top.whole &&
                            next->hinted >= top.hinted && next->head >= top.head && next->plain >= top.plain;
    match.decided = meets(top) && !nextAsGood;
    if (!match.decided || listAlways) {
        for (std::size_t k = 0; k < ranked.size() && k < few; ++k) match.candidates.push_back(m_names[ranked[k].second]);
    }
    return match;
}

}  // namespace quillamet
