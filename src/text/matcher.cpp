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

IngredientMatcher::IngredientMatcher(std::vector<std::string> storedNames) : m_names(std::move(storedNames)) {
    m_starts.reserve(m_names.size());
    for (std::size_t i = 0; i < m_names.size(); ++i) {
        m_starts.push_back(m_folded.size());
        m_folded += FoldCase(m_names[i]);
        m_folded += '\n';
        m_keys.emplace(NameKey(MatchWords(Cp1252ToUtf8(m_names[i]))), i);  // the first in list order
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
    // How many of the words each name holds, and the word each was last counted for
    // (a name counts a word once): kept between calls and put back to nothing for the
    // names touched only, so a line costs what its words find, not the whole list.
    thread_local std::vector<int> held;
    thread_local std::vector<int> countedFor;
    if (held.size() < m_names.size()) {
        held.resize(m_names.size(), 0);
        countedFor.resize(m_names.size(), -1);
    }
    std::vector<std::size_t> touched;
    struct PutBack {
        std::vector<std::size_t>& names;
        ~PutBack() {
            for (const std::size_t n : names) {
                held[n] = 0;
                countedFor[n] = -1;
            }
        }
    } putBack{touched};
    // Each word as written, and its singular.
    std::vector<std::vector<std::string>> formsOf;
    for (const std::string& word : wanted) formsOf.push_back(WordForms(word));
    for (std::size_t w = 0; w < wanted.size(); ++w) {
        const std::vector<std::string>& forms = formsOf[w];
        for (const std::string& form : forms) {
            // Places come in order: the name holding each is found by walking on.
            std::size_t name = 0;
            ForEachPlace(form, [&](std::size_t at) {
                name = static_cast<std::size_t>(std::upper_bound(m_starts.begin() + static_cast<long>(name),
                                                                 m_starts.end(), at) -
                                                m_starts.begin()) -
                       1;
                // A form never spans two names: the '\n' between them is in no word.
                if (countedFor[name] != static_cast<int>(w)) {
                    if (countedFor[name] < 0) touched.push_back(name);
                    countedFor[name] = static_cast<int>(w);
                    ++held[name];
                }
            });
        }
    }
    int most = 0;
    for (const std::size_t n : touched) most = std::max(most, held[n]);
    if (most == 0) return match;
    // The names holding the most, in the list's order.
    std::vector<std::size_t> best;
    for (const std::size_t n : touched) {
        if (held[n] == most) best.push_back(n);
    }
    std::sort(best.begin(), best.end());
    // Among the names holding the most words: those holding them as whole words
    // ("egg" in "Egg, whole", not in "Eggplant"); then a name whose first part is the
    // food the line names, all its words or its last one ("Rice, white" for "white
    // rice", not "Rice flour, white"); then one that begins with a word ("Milk, whole"
    // before "Cheese, ricotta, whole milk"); then the plain form the line does not
    // name over the forms it does not say ("Egg, whole, raw" before "Egg, yolk";
    // "Sugars, granulated" before "Sugars, powdered"); then the shorter name, then the
    // list's order.
    // The hints' words, and the food with each ("lemon juice" for a lemon, juiced).
    std::vector<std::vector<std::string>> hintForms;
    std::vector<std::string> hintWords = MatchWords(hints);
    if (hintWords.size() > kMostMatchedWords) hintWords.resize(kMostMatchedWords);
    for (std::string hint : hintWords) {
        if (hint == "juiced") hint = "juice";
        if (std::find(wanted.begin(), wanted.end(), hint) == wanted.end()) hintForms.push_back(WordForms(hint));
    }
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
    auto rankOf = [&](std::size_t i) {
        Rank rank;
        const std::string_view name = FoldedName(i);
        // Whether the name holds one of a word's forms as a whole word, and at its start.
        // Where the name's second part ends: a food named in its first two parts
        // ("Egg, yolk", "Leavening agents, baking powder") is named by them.
        const std::size_t firstComma = name.find(',');
        const std::size_t secondComma = firstComma == std::string_view::npos ? firstComma : name.find(',', firstComma + 1);
        const std::size_t firstTwo = secondComma == std::string_view::npos ? name.size() : secondComma;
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
        for (std::size_t w = 0; w < formsOf.size(); ++w) {
            bool inFirstTwo = false;
            const auto [whole, inFirst] = holds(formsOf[w], &inFirstTwo);
            rank.whole += whole;
            rank.wholeInFirstTwo += inFirstTwo;
            rank.wholeNeeded += whole && !IsNeutralWord(wanted[w]);
            rank.first = rank.first || inFirst;
        }
        for (const std::vector<std::string>& forms : hintForms) {
            const bool held = holds(forms).first;
            rank.hinted += held;
            const std::string& hint = forms.front();
            if (!held && (IsFormWord(hint) || hint.find('%') != std::string::npos)) rank.formHints = false;
        }
        const std::vector<std::string_view> parts = NameParts(name);
        for (const std::string& form : WordForms(std::string(parts.front()))) {
            rank.head = rank.head || std::find(heads.begin(), heads.end(), form) != heads.end();
        }
        for (std::size_t p = 1; p < parts.size(); ++p) {
            if (SaysWord(formsOf, parts[p]) || SaysWord(hintForms, parts[p])) continue;
            if (std::find(std::begin(kPlainForms), std::end(kPlainForms), parts[p]) != std::end(kPlainForms)) {
                ++rank.plain;
            }
            for (const std::string_view named : kNamedForms) {
                if (parts[p] == named || parts[p].rfind(std::string(named) + " ", 0) == 0) {
                    --rank.plain;
                    rank.namedForm = true;
                }
            }
        }
        rank.length = Trimmed(m_names[i]).size();
        {
            const std::string original = Trimmed(m_names[i]);
            const std::string_view maker = std::string_view(original).substr(0, original.find_first_of(", "));
            const auto upper = std::count_if(maker.begin(), maker.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
            const auto lower = std::count_if(maker.begin(), maker.end(), [](char c) { return c >= 'a' && c <= 'z'; });
            rank.brand = upper >= 3 && lower == 0;
        }
        return rank;
    };
    const auto key = [](const Rank& r) {
        return std::make_tuple(r.whole, r.hinted, r.head, r.first, r.plain, -static_cast<long long>(r.length));
    };
    std::vector<std::pair<Rank, std::size_t>> ranked;
    for (const std::size_t i : best) ranked.emplace_back(rankOf(i), i);
    // Best first; equal ranks in the list's order.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [&](const auto& a, const auto& b) { return key(a.first) > key(b.first); });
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
