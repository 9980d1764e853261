#include "store/recipes.h"

#include <algorithm>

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

std::string TextOfEntries(const std::vector<RecipeEntry>& entries) {
    std::size_t size = 0;
    for (const auto& e : entries) size += 1 + e.Name.size() + e.Text.size();
    std::string text;
    text.reserve(size);
    for (const auto& e : entries) AppendEntry(text, e);
    return text;
}

}  // namespace

StoreResult LoadRecipes(RecipeStore& store, const std::filesystem::path& folder, OpenMode mode) {
    store.RecipeText.clear();
    store.RecipeIndex.clear();
    store.keepOriginalBeforeWrite = false;
    const auto file = FindDataFile(folder, kRecipeFileName);
    store.stamp = StampOf(file);
    FileContent content = ReadWholeFile(file);
    if (!content.ok) return StoreResult::Failure(ErrorKind::ReadFailed, content.error);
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
        store.RecipeIndex.push_back(RecipeEntry{std::string(text.substr(pos + 1, a - 1)),
                                                std::string(text.substr(pos + a, b - pos - a + 1))});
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
    return found ? found->Text : std::string();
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

// The text of the file (without its CR LF): the recipe text as held, or, when the
// file was damaged, rebuilt from what the index could read.
std::string TextToWrite(const RecipeStore& store) {
    return store.keepOriginalBeforeWrite ? TextOfEntries(store.RecipeIndex) : store.RecipeText;
}

// Writes the text as the whole file, first keeping a copy of a damaged original; an
// empty text deletes a file with content. Nothing of the store changes here: the
// caller takes the new state over only when this succeeded.
StoreResult WriteRecipeFile(RecipeStore& store, const std::filesystem::path& folder, std::string_view text) {
    const auto file = FindDataFile(folder, kRecipeFileName);
    // Someone else's change to the file is not written over without asking. A
    // damaged file read in part is compared by its stamp alone.
    std::vector<std::string> expected;
    if (!store.keepOriginalBeforeWrite) {
        expected = {store.RecipeText + "\r\n", store.RecipeText};
        if (TrimBlanks(store.RecipeText).empty()) expected.emplace_back();
    }
    if (ChangedOnDisk(file, store.stamp, expected)) return ChangedOnDiskFailure(file);
    StoreResult kept;
    if (store.keepOriginalBeforeWrite) {
        // Text the index could not read goes no further than the kept copy.
        kept = KeepDamagedCopy(file);
        if (!kept) return kept;
    }
    StoreResult result;
    if (TrimBlanks(text).empty()) {
        // Nothing to keep: a file with content goes, an empty one is left alone.
        std::error_code ec;
        if (std::filesystem::file_size(file, ec) > 0 && !ec) result = DeleteDataFile(file);
    } else {
        std::string bytes;
        bytes.reserve(text.size() + 2);
        bytes += text;
        bytes += "\r\n";
        result = ReplaceFileAtomically(file, bytes);
    }
    if (!result) return result;
    store.stamp = StampOf(file);
    store.keepOriginalBeforeWrite = false;
    result.notices = std::move(kept.notices);
    return result;
}

}  // namespace

StoreResult AppendRecipe(RecipeStore& store, std::string_view name, std::string_view servings,
                         const std::vector<std::string>& lines, std::string_view directions,
                         const std::filesystem::path& folder) {
    if (store.RecipeIndex.size() >= kMaxTableEntries) {
        return StoreResult::Failure(ErrorKind::LimitReached,
                                    "The recipe file is full: it holds " + std::to_string(kMaxTableEntries) +
                                        " recipes, the most it can hold. Delete a recipe you no longer need, then "
                                        "save this one again.");
    }
    const bool linesWellFormed =
        std::all_of(lines.begin(), lines.end(), [](const std::string& line) { return IsStoredLine(line); });
    if (ContainsRecipeMark(name) || ContainsRecipeMark(servings) || ContainsRecipeMark(directions) ||
        !linesWellFormed) {
        return StoreResult::Failure(ErrorKind::RefusedText,
                                    "The recipe holds a character that the recipe file uses as a mark; it was "
                                    "not saved.");
    }
    const std::string recipe = BuildRecipe(name, servings, lines, directions);
    std::string text = Trimmed(TextToWrite(store));
    text += recipe;
    StoreResult result = WriteRecipeFile(store, folder, text);
    if (!result) return result;
    store.RecipeText = std::move(text);
    store.RecipeIndex.push_back(RecipeEntry{Trimmed(name), recipe.substr(recipe.find(mark::NameEnd))});
    return result;
}

StoreResult RemoveRecipe(RecipeStore& store, std::string_view name, const std::filesystem::path& folder) {
    auto& index = store.RecipeIndex;
    std::size_t found = index.size();
    if (index.size() == 1) {
        found = 0;  // the only entry goes whatever its name
    } else {
        const std::string_view wanted = TrimBlanks(name);
        for (std::size_t i = 0; i < index.size(); ++i) {
            if (TrimBlanks(index[i].Name) == wanted) {
                found = i;
                break;
            }
        }
    }
    if (found == index.size()) {
        return StoreResult::Failure(ErrorKind::NotFound, "No stored recipe is named \"" + Trimmed(name) + "\".");
    }
    // The text as it will be: the last entry takes the removed one's place.
    std::string text;
    if (index.size() > 1) {
        std::size_t size = 0;
        for (const auto& e : index) size += 1 + e.Name.size() + e.Text.size();
        text.reserve(size);
        for (std::size_t i = 0; i + 1 < index.size(); ++i) AppendEntry(text, i == found ? index.back() : index[i]);
    }
    StoreResult result = WriteRecipeFile(store, folder, text);
    if (!result) return result;
    if (found != index.size() - 1) index[found] = std::move(index.back());
    index.pop_back();
    store.RecipeText = std::move(text);
    return result;
}

StoreResult SaveRecipes(RecipeStore& store, const std::filesystem::path& folder) {
    std::string text = TextToWrite(store);
    StoreResult result = WriteRecipeFile(store, folder, text);
    if (result) store.RecipeText = std::move(text);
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
