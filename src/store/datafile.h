#pragma once
// The data files in the data folder: found without regard to case, read whole,
// replaced atomically, and kept aside when damaged.

#include <filesystem>
#include <string>
#include <string_view>

#include "store/result.h"

namespace quillamet {

inline constexpr std::string_view kIngredientFileName = "Ing.dat";
inline constexpr std::string_view kRecipeFileName = "Recipe.Dat";
inline constexpr std::string_view kDamagedSuffix = ".damaged";
// Counts and indexes of the in-memory tables are 16-bit signed.
inline constexpr std::size_t kMaxTableEntries = 32767;

// Whether loading may create a missing file (the program) or must create nothing
// (the command-line companion).
enum class OpenMode { CreateMissing, ReadOnly };

// The file of that name in the folder, matched without regard to case: the exact
// spelling wins, else the first matching spelling in byte order; when none exists,
// the path with the given spelling.
std::filesystem::path FindDataFile(const std::filesystem::path& folder, std::string_view name);

// Reads the whole file. A missing file gives empty content and `existed` false.
struct FileContent {
    bool ok = true;
    bool existed = false;
    std::string bytes;
    std::string error;
};
FileContent ReadWholeFile(const std::filesystem::path& file);

// Creates an empty file when none exists.
StoreResult CreateEmptyFileIfMissing(const std::filesystem::path& file);

// Replaces the file with the bytes: temporary file in the same folder, flush, fsync,
// rename over the old one, fsync the folder. On failure the old file is untouched.
StoreResult ReplaceFileAtomically(const std::filesystem::path& file, std::string_view bytes);

// Deletes the file if present.
StoreResult DeleteDataFile(const std::filesystem::path& file);

// Copies the file to "<file>.damaged", or "<file>.damaged.2", ".3" … when an older
// copy is already there, so no earlier original is lost.
StoreResult KeepDamagedCopy(const std::filesystem::path& file);

}  // namespace quillamet
