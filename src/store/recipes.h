#pragma once
// The recipe store: "Recipe.Dat" held whole in memory as RecipeText, and split into
// RecipeIndex, one entry per recipe, in file order.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "store/datafile.h"
#include "store/recipe_format.h"
#include "store/result.h"

namespace quillamet {

// One recipe, as views into its store's RecipeText: the text is held once. The views
// are good until the store next changes (a copy or move of the store re-points its
// own entries).
struct RecipeEntry {
    std::string_view Name;  // as stored between the recipe mark and the end of the name
    std::string_view Text;  // from the end-of-name mark up to and including the end mark
};

struct RecipeStore {
    std::string RecipeText;
    std::vector<RecipeEntry> RecipeIndex;
    // Set when the index could not read all of RecipeText: before the first write,
    // the original file is kept aside and RecipeText is rebuilt from what was read.
    bool keepOriginalBeforeWrite = false;
    // Set once a write has kept that copy, even a write that then failed: later tries
    // do not tell of it again. Cleared by the next load.
    bool originalKept = false;
    // Why the file could not be read at the last load, as a message ready to show;
    // empty when it was read. While set, every write to the file is refused
    // (ReadFailed): the file holds what the store never saw.
    std::string readFailure;
    // The file's version as last read or written; a save refuses to write over a
    // file someone else changed since (ChangedOnDisk).
    DiskStamp stamp;

    RecipeStore() = default;
    RecipeStore(const RecipeStore& other);
    RecipeStore(RecipeStore&& other) noexcept;
    RecipeStore& operator=(const RecipeStore& other);
    RecipeStore& operator=(RecipeStore&& other) noexcept;
};

// Reads "Recipe.Dat" into RecipeText (the index is built separately). Creates an
// empty file when none exists unless the mode is read-only. A file that exists but
// cannot be read gives ReadFailed and sets the store's readFailure; a successful read
// clears it.
StoreResult LoadRecipes(RecipeStore& store, const std::filesystem::path& folder,
                        OpenMode mode = OpenMode::CreateMissing);

// Splits RecipeText into RecipeIndex in linear time. Text that cannot be read as a
// recipe is skipped and reported in the notices.
StoreResult BuildRecipeIndex(RecipeStore& store);

// The last entry whose trimmed name equals the name ignoring case, or nullptr. The
// pointer is good until the store next changes.
const RecipeEntry* FindRecipeEntry(const RecipeStore& store, std::string_view name);
// The Text of that entry, or empty text.
std::string FindRecipe(const RecipeStore& store, std::string_view name);

// Builds the recipe, appends it to the index and the text, and saves. A full index
// (LimitReached) or a text holding a mark character (RefusedText) is refused; a
// failed write leaves the store and the file as they were.
StoreResult AppendRecipe(RecipeStore& store, std::string_view name, std::string_view servings,
                         const std::vector<std::string>& lines, std::string_view directions,
                         const std::filesystem::path& folder);

// Removes the entry of that name (exact, trimmed; the last entry takes its place) and
// saves. The only entry is removed whatever its name and the file is deleted. No
// such entry: NotFound. A failed write leaves the store and the file as they were.
StoreResult RemoveRecipe(RecipeStore& store, std::string_view name, const std::filesystem::path& folder);

// Removes the entry RemoveRecipe would remove for the old name and appends the recipe
// as AppendRecipe would, in one write: the file ends as those two would leave it, and
// the index too (the last entry in the removed one's place, the new one at the end).
// No such entry: NotFound. Refused as AppendRecipe refuses; any failure leaves the
// store and the file as they were.
StoreResult ReplaceRecipe(RecipeStore& store, std::string_view oldName, std::string_view name,
                          std::string_view servings, const std::vector<std::string>& lines,
                          std::string_view directions, const std::filesystem::path& folder);

// Writes RecipeText and CR LF to "Recipe.Dat" atomically; an empty store deletes it.
StoreResult SaveRecipes(RecipeStore& store, const std::filesystem::path& folder);

// The stored recipe for a name, servings, lines and directions.
std::string BuildRecipe(std::string_view name, std::string_view servings, const std::vector<std::string>& lines,
                        std::string_view directions);

// The trimmed recipe names in the name lists' order.
std::vector<std::string> SortedRecipeNames(const RecipeStore& store);

}  // namespace quillamet
