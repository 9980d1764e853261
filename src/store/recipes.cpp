#include "store/recipes.h"

#include <algorithm>
#include <functional>

#include "store/ingredients.h"
#include "store/text.h"

namespace quillamet {

namespace {

bool IsSeparator(char c) { return c == ' ' || c == '\r' || c == '\n'; }

void AppendEntry(std::string& text, const RecipeEntry& entry) {
    text += mark::Recipe;
    text += entry.Name;
    text += entry.Text;
}

std::size_t SizeOfEntries(const std::vector<RecipeEntry>& entries) {
    std::size_t size = 0;
    for (const auto& e : entries) size += 1 + e.Name.size() + e.Text.size();
    return size;
}

// Where each entry's recipe (its first character) starts in a text.
using Starts = std::vector<std::size_t>;

// The entries one after another in the given order, and where each one starts.
std::string TextOfEntries(const std::vector<RecipeEntry>& entries, const std::vector<std::size_t>& order,
                          Starts& starts, std::size_t extra = 0) {
    std::string text;
    text.reserve(SizeOfEntries(entries) + extra);
    starts.clear();
    starts.reserve(order.size() + 1);
    for (const std::size_t i : order) {
        starts.push_back(text.size());
        AppendEntry(text, entries[i]);
    }
    return text;
}

std::vector<std::size_t> FileOrder(std::size_t count) {
    std::vector<std::size_t> order(count);
    for (std::size_t i = 0; i < count; ++i) order[i] = i;
    return order;
}

// Points the entries (lengths unchanged) into the text at those starts.
void PlaceEntries(std::vector<RecipeEntry>& entries, const std::string& text, const Starts& starts) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const char* name = text.data() + starts[i] + 1;
        entries[i].Name = std::string_view(name, entries[i].Name.size());
        entries[i].Text = std::string_view(name + entries[i].Name.size(), entries[i].Text.size());
    }
}

// Entries pointing into the old text are pointed at the same place in the new one;
// others (set by hand) are left alone.
void Repoint(std::vector<RecipeEntry>& entries, const char* oldBase, std::size_t oldSize, const char* newBase) {
    if (oldBase == newBase) return;
    const auto inside = [&](std::string_view v) {
        return std::less_equal<const char*>()(oldBase, v.data()) &&
               std::less_equal<const char*>()(v.data() + v.size(), oldBase + oldSize);
    };
    for (auto& e : entries) {
        if (inside(e.Name)) e.Name = std::string_view(newBase + (e.Name.data() - oldBase), e.Name.size());
        if (inside(e.Text)) e.Text = std::string_view(newBase + (e.Text.data() - oldBase), e.Text.size());
    }
}

}  // namespace

RecipeStore::RecipeStore(const RecipeStore& other)
    : RecipeText(other.RecipeText),
      RecipeIndex(other.RecipeIndex),
      keepOriginalBeforeWrite(other.keepOriginalBeforeWrite),
      originalKept(other.originalKept),
      readFailure(other.readFailure),
      stamp(other.stamp) {
    Repoint(RecipeIndex, other.RecipeText.data(), other.RecipeText.size(), RecipeText.data());
}

RecipeStore::RecipeStore(RecipeStore&& other) noexcept
    : RecipeIndex(std::move(other.RecipeIndex)),
      keepOriginalBeforeWrite(other.keepOriginalBeforeWrite),
      originalKept(other.originalKept),
      readFailure(std::move(other.readFailure)),
      stamp(other.stamp) {
    const char* oldBase = other.RecipeText.data();
    const std::size_t oldSize = other.RecipeText.size();
    RecipeText = std::move(other.RecipeText);
    Repoint(RecipeIndex, oldBase, oldSize, RecipeText.data());
    other.RecipeText.clear();
    other.RecipeIndex.clear();
}

RecipeStore& RecipeStore::operator=(const RecipeStore& other) {
    if (this == &other) return *this;
    RecipeText = other.RecipeText;
    RecipeIndex = other.RecipeIndex;
    keepOriginalBeforeWrite = other.keepOriginalBeforeWrite;
    originalKept = other.originalKept;
    readFailure = other.readFailure;
    stamp = other.stamp;
    Repoint(RecipeIndex, other.RecipeText.data(), other.RecipeText.size(), RecipeText.data());
    return *this;
}

RecipeStore& RecipeStore::operator=(RecipeStore&& other) noexcept {
    if (this == &other) return *this;
    const char* oldBase = other.RecipeText.data();
    const std::size_t oldSize = other.RecipeText.size();
    RecipeText = std::move(other.RecipeText);
    RecipeIndex = std::move(other.RecipeIndex);
    keepOriginalBeforeWrite = other.keepOriginalBeforeWrite;
    originalKept = other.originalKept;
    readFailure = std::move(other.readFailure);
    stamp = other.stamp;
    Repoint(RecipeIndex, oldBase, oldSize, RecipeText.data());
    other.RecipeText.clear();
    other.RecipeIndex.clear();
    return *this;
}

StoreResult LoadRecipes(RecipeStore& store, const std::filesystem::path& folder, OpenMode mode) {
    store.RecipeText.clear();
    store.RecipeIndex.clear();
    store.keepOriginalBeforeWrite = false;
    store.originalKept = false;
    store.readFailure.clear();
    const auto file = FindDataFile(folder, kRecipeFileName);
    store.stamp = StampOf(file);
    FileContent content = ReadWholeFile(file);
    if (!content.ok) {
        store.readFailure = UnreadFileMessage(file, content.reason);
        return StoreResult::Failure(ErrorKind::ReadFailed, content.error);
    }
    StoreResult result;
    // The program (never the read-only companion) clears what interrupted saves
    // left; it holds the folder's lock, so no other save of this file is under way.
    if (mode == OpenMode::CreateMissing) RemoveStaleTemporaryFiles(file);
    if (!content.existed && mode == OpenMode::CreateMissing) {
        result = CreateEmptyFileIfMissing(file);
        store.stamp = StampOf(file);
    }
    std::string& text = content.bytes;
    // Only the CR LF that a save adds is dropped.
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0) text.resize(text.size() - 2);
    store.RecipeText = std::move(text);
    return result;
}

StoreResult BuildRecipeIndex(RecipeStore& store) {
    store.RecipeIndex.clear();
    StoreResult result;
    const std::string_view text(store.RecipeText);
    // Trailing blanks never start a recipe.
    std::size_t end = text.size();
    while (end > 0 && text[end - 1] == ' ') --end;
    std::size_t pos = 0;
    std::size_t skippedRecipes = 0;
    bool tailUnread = false;
    for (;;) {
        while (pos < end && IsSeparator(text[pos])) ++pos;
        if (pos >= end) break;
        if (store.RecipeIndex.size() >= kMaxTableEntries) {
            tailUnread = true;
            break;
        }
        const std::size_t b = text.find(mark::RecipeEnd, pos);
        if (b == std::string_view::npos || b >= end) {
            tailUnread = true;
            break;
        }
        // The end of the name is looked for inside this recipe only, so a damaged
        // file is still read in one pass.
        const std::size_t a = text.substr(pos, b - pos).find(mark::NameEnd);
        if (a == std::string_view::npos || a == 0) {
            // No end of name inside this recipe: it cannot be read.
            ++skippedRecipes;
            pos = b + 1;
            continue;
        }
        // The first character (the recipe mark) is skipped whatever it is.
        store.RecipeIndex.push_back(RecipeEntry{text.substr(pos + 1, a - 1), text.substr(pos + a, b - pos - a + 1)});
        pos = b + 1;
    }
    if (skippedRecipes > 0 || tailUnread) {
        store.keepOriginalBeforeWrite = true;
        std::string what = "The recipe file holds text that could not be read as recipes";
        if (store.RecipeIndex.size() >= kMaxTableEntries && tailUnread) {
            what = "The recipe file holds more than " + std::to_string(kMaxTableEntries) +
                   " recipes; only the first " + std::to_string(kMaxTableEntries) + " were read";
        }
        const std::size_t read = store.RecipeIndex.size();
        result.notices.push_back(what + "; " + std::to_string(read) + (read == 1 ? " recipe was" : " recipes were") +
                                 " read. A copy of the original file, its name ending in \"" +
                                 std::string(kDamagedSuffix) + "\", is kept before the file is next written.");
    }
    return result;
}

const RecipeEntry* FindRecipeEntry(const RecipeStore& store, std::string_view name) {
    const RecipeEntry* found = nullptr;
    for (const auto& e : store.RecipeIndex) {
        if (EqualIgnoringCase(TrimBlanks(e.Name), name)) found = &e;
    }
    return found;
}

std::string FindRecipe(const RecipeStore& store, std::string_view name) {
    const RecipeEntry* found = FindRecipeEntry(store, name);
    return found ? std::string(found->Text) : std::string();
}

std::string BuildRecipe(std::string_view name, std::string_view servings, const std::vector<std::string>& lines,
                        std::string_view directions) {
    std::string recipe;
    recipe += mark::Recipe;
    recipe += TrimBlanks(name);
    recipe += mark::NameEnd;
    recipe += TrimBlanks(servings);
    recipe += mark::ServingsEnd;
    for (const auto& line : lines) recipe += line;
    recipe += mark::LinesEnd;
    recipe += mark::Directions;
    recipe += TrimBlanks(directions);
    recipe += mark::RecipeEnd;
    return recipe;
}

namespace {

bool Inside(std::string_view view, const std::string& text) {
    return std::less_equal<const char*>()(text.data(), view.data()) &&
           std::less_equal<const char*>()(view.data() + view.size(), text.data() + text.size());
}

// Whether every entry views the store's text (not so when set by hand).
bool EntriesInText(const RecipeStore& store) {
    return std::all_of(store.RecipeIndex.begin(), store.RecipeIndex.end(), [&](const RecipeEntry& e) {
        return e.Name.data() != store.RecipeText.data() && Inside(e.Name, store.RecipeText);
    });
}

// The text of the file (without its CR LF), with room for extra bytes, and where each
// entry starts in it: the recipe text as held (its outer blanks dropped when trimmed),
// or, when the file was damaged, rebuilt from what the index could read.
std::string TextToWrite(const RecipeStore& store, Starts& starts, bool trimmed, std::size_t extra = 0) {
    if (store.keepOriginalBeforeWrite || !EntriesInText(store)) {
        return TextOfEntries(store.RecipeIndex, FileOrder(store.RecipeIndex.size()), starts, extra);
    }
    const std::string_view held(store.RecipeText);
    const std::size_t lead = trimmed ? std::min(held.find_first_not_of(' '), held.size()) : 0;
    const std::string_view kept = trimmed ? TrimBlanks(held.substr(lead)) : held;
    starts.clear();
    starts.reserve(store.RecipeIndex.size() + 1);
    for (const auto& e : store.RecipeIndex) {
        starts.push_back(static_cast<std::size_t>(e.Name.data() - store.RecipeText.data()) - 1 - lead);
    }
    std::string text;
    text.reserve(kept.size() + extra);
    text += kept;
    return text;
}

// Writes the text as the whole file, first keeping a copy of a damaged original; an
// empty text deletes a file with content. Nothing of the store changes here but the
// note that the copy was kept: the caller takes the new state over only when this
// succeeded.
StoreResult WriteRecipeFile(RecipeStore& store, const std::filesystem::path& folder, std::string_view text,
                            std::string_view more = {}) {
    const auto file = FindDataFile(folder, kRecipeFileName);
    // Someone else's change to the file is not written over without asking. A
    // damaged file read in part is compared by its stamp alone.
    const auto holds = [&store](std::string_view bytes) {
        if (store.keepOriginalBeforeWrite) return false;
        const std::string_view text = store.RecipeText;
        if (bytes == text) return true;  // read without the line end
        if (TrimBlanks(text).empty() && bytes.empty()) return true;
        return bytes.size() == text.size() + 2 && bytes.substr(0, text.size()) == text && bytes.ends_with("\r\n");
    };
    if (ChangedOnDisk(file, store.stamp, holds)) return ChangedOnDiskFailure(file);
    StoreResult kept;
    if (store.keepOriginalBeforeWrite) {
        // Text the index could not read goes no further than the kept copy.
        kept = KeepDamagedCopyOnce(file, store.originalKept);
        if (!kept) return kept;
    }
    StoreResult result;
    if (TrimBlanks(text).empty() && TrimBlanks(more).empty()) {
        // Nothing to keep: a file with content goes, an empty one is left alone.
        std::error_code ec;
        if (std::filesystem::file_size(file, ec) > 0 && !ec) result = DeleteDataFile(file);
    } else {
        result = ReplaceFileAtomically(file, {text, more, "\r\n"});
    }
    // The copy is there whether the write succeeded or not.
    result.notices = std::move(kept.notices);
    if (!result) return result;
    store.stamp = StampOf(file);
    store.keepOriginalBeforeWrite = false;
    return result;
}

// The entry a removal by that name takes out: the first whose trimmed name equals the
// trimmed name exactly, or the only entry whatever its name; the index's size when
// none.
std::size_t RemovalIndex(const RecipeStore& store, std::string_view name) {
    const auto& index = store.RecipeIndex;
    if (index.size() == 1) return 0;
    const std::string_view wanted = TrimBlanks(name);
    for (std::size_t i = 0; i < index.size(); ++i) {
        if (TrimBlanks(index[i].Name) == wanted) return i;
    }
    return index.size();
}

StoreResult NotFoundFailure(std::string_view name) {
    return StoreResult::Failure(ErrorKind::NotFound, "No stored recipe is named \"" + Trimmed(name) + "\".");
}

// The entries in file order once the one at `removed` is gone: the last takes its
// place.
std::vector<std::size_t> OrderWithout(std::size_t count, std::size_t removed) {
    if (count <= 1) return {};
    std::vector<std::size_t> order = FileOrder(count - 1);
    if (removed < count - 1) order[removed] = count - 1;
    return order;
}

// The index as OrderWithout orders it.
void EraseEntryAt(std::vector<RecipeEntry>& index, std::size_t removed) {
    if (removed != index.size() - 1) index[removed] = index.back();
    index.pop_back();
}

// What a recipe about to be added is refused for, before anything is built.
StoreResult RefusalOfRecipe(std::string_view name, std::string_view servings, const std::vector<std::string>& lines,
                            std::string_view directions) {
    const bool linesWellFormed =
        std::all_of(lines.begin(), lines.end(), [](const std::string& line) { return IsStoredLine(line); });
    if (ContainsRecipeMark(name) || ContainsRecipeMark(servings) || ContainsRecipeMark(directions) ||
        !linesWellFormed) {
        return StoreResult::Failure(ErrorKind::RefusedText,
                                    "The recipe holds a character that the recipe file uses as a mark; it was "
                                    "not saved.");
    }
    return {};
}

// The entry of a built recipe, viewing the recipe itself until PlaceEntries points it
// into the store's text.
RecipeEntry EntryOf(const std::string& recipe) {
    const std::size_t nameSize = recipe.find(mark::NameEnd) - 1;
    return RecipeEntry{std::string_view(recipe).substr(1, nameSize), std::string_view(recipe).substr(1 + nameSize)};
}

// Takes the written text over as the store's, the index's entries starting there.
void TakeOverText(RecipeStore& store, std::string text, const Starts& starts) {
    store.RecipeText = std::move(text);
    PlaceEntries(store.RecipeIndex, store.RecipeText, starts);
}

}  // namespace

StoreResult AppendRecipe(RecipeStore& store, std::string_view name, std::string_view servings,
                         const std::vector<std::string>& lines, std::string_view directions,
                         const std::filesystem::path& folder) {
    if (StoreResult refused = RefusalWhenUnread(store.readFailure); !refused) return refused;
    if (store.RecipeIndex.size() >= kMaxTableEntries) {
        return StoreResult::Failure(ErrorKind::LimitReached,
                                    "The recipe file is full: it holds " + std::to_string(kMaxTableEntries) +
                                        " recipes, the most it can hold. Delete a recipe you no longer need, then "
                                        "save this one again.");
    }
    if (StoreResult refused = RefusalOfRecipe(name, servings, lines, directions); !refused) return refused;
    const std::string recipe = BuildRecipe(name, servings, lines, directions);
    const RecipeEntry added = EntryOf(recipe);
    Starts starts;
    if (store.keepOriginalBeforeWrite || !EntriesInText(store)) {
        std::string text = TextToWrite(store, starts, /*trimmed=*/true, recipe.size());
        starts.push_back(text.size());
        text += recipe;
        StoreResult result = WriteRecipeFile(store, folder, text);
        if (!result) return result;
        store.RecipeIndex.push_back(added);
        TakeOverText(store, std::move(text), starts);
        return result;
    }
    // The held text is written as it is with the recipe after it, and only then
    // grows in place: no copy of the whole text is made.
    const std::string_view held(store.RecipeText);
    const std::size_t lead = std::min(held.find_first_not_of(' '), held.size());
    const std::string_view kept = TrimBlanks(held.substr(lead));
    StoreResult result = WriteRecipeFile(store, folder, kept, recipe);
    if (!result) return result;
    for (const auto& e : store.RecipeIndex) {
        starts.push_back(static_cast<std::size_t>(e.Name.data() - store.RecipeText.data()) - 1 - lead);
    }
    starts.push_back(kept.size());
    store.RecipeText.resize(lead + kept.size());
    store.RecipeText.erase(0, lead);
    store.RecipeText += recipe;
    store.RecipeIndex.push_back(added);
    PlaceEntries(store.RecipeIndex, store.RecipeText, starts);
    return result;
}

StoreResult RemoveRecipe(RecipeStore& store, std::string_view name, const std::filesystem::path& folder) {
    if (StoreResult refused = RefusalWhenUnread(store.readFailure); !refused) return refused;
    const std::size_t found = RemovalIndex(store, name);
    if (found == store.RecipeIndex.size()) return NotFoundFailure(name);
    // The text as it will be, rebuilt from the entries.
    Starts starts;
    std::string text = TextOfEntries(store.RecipeIndex, OrderWithout(store.RecipeIndex.size(), found), starts);
    StoreResult result = WriteRecipeFile(store, folder, text);
    if (!result) return result;
    EraseEntryAt(store.RecipeIndex, found);
    TakeOverText(store, std::move(text), starts);
    return result;
}

StoreResult ReplaceRecipe(RecipeStore& store, std::string_view oldName, std::string_view name,
                          std::string_view servings, const std::vector<std::string>& lines,
                          std::string_view directions, const std::filesystem::path& folder) {
    if (StoreResult refused = RefusalWhenUnread(store.readFailure); !refused) return refused;
    const std::size_t found = RemovalIndex(store, oldName);
    if (found == store.RecipeIndex.size()) return NotFoundFailure(oldName);
    // One goes and one comes, so the index cannot overflow.
    if (StoreResult refused = RefusalOfRecipe(name, servings, lines, directions); !refused) return refused;
    const std::string recipe = BuildRecipe(name, servings, lines, directions);
    // The text as the removal leaves it, with the recipe after it: what an append to
    // that text writes, since a text rebuilt from entries has no outer blanks.
    Starts starts;
    std::string text =
        TextOfEntries(store.RecipeIndex, OrderWithout(store.RecipeIndex.size(), found), starts, recipe.size());
    starts.push_back(text.size());
    text += recipe;
    StoreResult result = WriteRecipeFile(store, folder, text);
    if (!result) return result;
    EraseEntryAt(store.RecipeIndex, found);
    store.RecipeIndex.push_back(EntryOf(recipe));
    TakeOverText(store, std::move(text), starts);
    return result;
}

StoreResult SaveRecipes(RecipeStore& store, const std::filesystem::path& folder) {
    if (StoreResult refused = RefusalWhenUnread(store.readFailure); !refused) return refused;
    // The held text as it is; a damaged one is first rebuilt from what was read.
    if (!store.keepOriginalBeforeWrite) return WriteRecipeFile(store, folder, store.RecipeText);
    Starts starts;
    std::string text = TextToWrite(store, starts, /*trimmed=*/false);
    StoreResult result = WriteRecipeFile(store, folder, text);
    if (!result) return result;
    store.RecipeText = std::move(text);
    PlaceEntries(store.RecipeIndex, store.RecipeText, starts);
    return result;
}

std::vector<std::string> SortedRecipeNames(const RecipeStore& store) {
    std::vector<std::string> names;
    names.reserve(store.RecipeIndex.size());
    for (const auto& e : store.RecipeIndex) names.push_back(Trimmed(e.Name));
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return ListOrderLess(a, b); });
    return names;
}

}  // namespace quillamet
